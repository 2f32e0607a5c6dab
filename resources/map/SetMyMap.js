function SetMyMap() {
     var flightPlanCoordinates = [

  ];
  var flightPath = new google.maps.Polyline({
    path: flightPlanCoordinates,
    geodesic: true,
    strokeColor: "#FF0000",
    strokeOpacity: 1.0,
    strokeWeight: 2,
    clickable: false
  });
  flightPath.setMap(map);
  routeCoordinates = flightPlanCoordinates;
}

// The route's points, for the stretch drawn over it.
var routeCoordinates = [];
var stretchPath = null;

// Tuples first..last of the route over it in the stretch's colour.
function ShowStretch(first, last) {
  ClearStretch();
  stretchPath = new google.maps.Polyline({
    path: routeCoordinates.slice(first, last + 1),
    geodesic: true,
    strokeColor: "#0050FF",
    strokeOpacity: 1.0,
    strokeWeight: 4,
    clickable: false
  });
  stretchPath.setMap(map);
}

function ClearStretch() {
  if (stretchPath) stretchPath.setMap(null);
  stretchPath = null;
}

// A click near the route moves the program's current point there; a ring
// shows where it would land (RoutePointer, pointer.js).
var landing = null;
function FollowPointer() {
  var pointer = new RoutePointer(function (place) {
    if (!place) {
      if (landing) landing.setMap(null);
      landing = null;
      return;
    }
    var at = new google.maps.LatLng(Number(place.lat), Number(place.lng));
    if (landing) {
      landing.setPosition(at);
      return;
    }
    landing = new google.maps.Marker({
      position: at,
      map: map,
      clickable: false,
      icon: { path: google.maps.SymbolPath.CIRCLE, scale: 5, strokeColor: "#FF0000", strokeWeight: 2,
        fillColor: "#FFFFFF", fillOpacity: 1 }
    });
  });
  map.addListener("mousemove", function (event) { pointer.moved(event.latLng.lat(), event.latLng.lng(), map.getZoom()); });
  map.addListener("click", function (event) { pointer.clicked(event.latLng.lat(), event.latLng.lng(), map.getZoom()); });
  map.addListener("mouseout", function () { pointer.left(); });
}

