function initialize() {
  geocoder = new google.maps.Geocoder();
  // IntLat and IntLang: the start point, from the line the program puts above.
  var latlng = new google.maps.LatLng(
    IntLat,IntLang
  );
  var myOptions = {
    zoom: 13,
    center: latlng,
    mapTypeId: google.maps.MapTypeId.ROADMAP
  };
  map = new google.maps.Map(document.getElementById("map_canvas"), myOptions);
  trafficLayer = new google.maps.TrafficLayer();
  transitLayer = new google.maps.TransitLayer();
  bikeLayer = new google.maps.BicyclingLayer();
  map.setOptions({ streetViewControl: false });
  SetMyMap();
  FollowPointer();
  PutstyleMaker(IntLat,IntLang,"Start Point");
}

