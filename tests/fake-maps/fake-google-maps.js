// A stand-in for the Maps JavaScript API in the map tests. It draws nothing:
// it records what the page asks of it in window.fakeMaps, and keeps a journal
// in localStorage that outlives the page, so a test can tell which page got a
// call. The test server defines fakeMapsRun before this script, one name per
// test, so tests do not read each other's journals.
(function () {
  "use strict";

  var run = typeof fakeMapsRun === "string" ? fakeMapsRun : "default";
  var journalKey = "fakeMapsJournal:" + run;
  var pagesKey = "fakeMapsPages:" + run;
  var pageNumber = Number(localStorage.getItem(pagesKey) || "0") + 1;
  localStorage.setItem(pagesKey, String(pageNumber));

  var record = {
    page: pageNumber,
    maps: [],
    polylines: [],
    markers: [],
    overlays: [],
    layers: {},
    log: []
  };
  window.fakeMaps = record;

  function note(entry) {
    record.log.push(entry);
    var journal = JSON.parse(localStorage.getItem(journalKey) || "[]");
    journal.push(pageNumber + " " + entry);
    localStorage.setItem(journalKey, JSON.stringify(journal));
  }

  function position(latLng) {
    return latLng ? [latLng.lat(), latLng.lng()] : null;
  }

  function LatLng(lat, lng) {
    this.lat_ = Number(lat);
    this.lng_ = Number(lng);
  }
  LatLng.prototype.lat = function () { return this.lat_; };
  LatLng.prototype.lng = function () { return this.lng_; };
  LatLng.prototype.equals = function (other) {
    return !!other && other.lat() === this.lat_ && other.lng() === this.lng_;
  };
  LatLng.prototype.toString = function () { return "(" + this.lat_ + ", " + this.lng_ + ")"; };

  function Size(width, height) { this.width = width; this.height = height; }
  function Point(x, y) { this.x = x; this.y = y; }

  // Key-value objects with <key>_changed notifications, as the add-on
  // scripts expect of the API's MVCObject.
  function MVCObject() {}
  MVCObject.prototype.get = function (key) { return this.values_ ? this.values_[key] : undefined; };
  MVCObject.prototype.set = function (key, value) {
    (this.values_ = this.values_ || {})[key] = value;
    if (typeof this[key + "_changed"] === "function") {
      this[key + "_changed"]();
    }
  };
  MVCObject.prototype.setValues = function (values) {
    for (var key in values) {
      this.set(key, values[key]);
    }
  };
  MVCObject.prototype.notify = function (key) {
    if (typeof this[key + "_changed"] === "function") {
      this[key + "_changed"]();
    }
  };
  MVCObject.prototype.bindTo = function (key, target, targetKey) {
    this.set(key, target.get(targetKey || key));
  };
  MVCObject.prototype.unbind = function () {};
  MVCObject.prototype.unbindAll = function () {};
  MVCObject.prototype.changed = function () {};
  // Listeners are kept so a test can fire an event: fakeMaps.fire(map, "click", {latLng: ...}).
  MVCObject.prototype.addListener = function (name, handler) {
    var listeners = (this.listeners_ = this.listeners_ || {});
    (listeners[name] = listeners[name] || []).push(handler);
    return { remove: function () {} };
  };
  record.fire = function (target, name, event) {
    ((target.listeners_ || {})[name] || []).forEach(function (handler) { handler(event); });
  };

  function inherit(Child) {
    Child.prototype = Object.create(MVCObject.prototype);
    Child.prototype.constructor = Child;
    return Child;
  }

  var Map = inherit(function Map(element, options) {
    this.options_ = Object.assign({}, options);
    this.entry_ = {
      element: element ? element.id : null,
      zoom: options.zoom,
      center: position(options.center),
      mapTypeId: options.mapTypeId,
      optionsSet: [],
      centers: []
    };
    record.maps.push(this.entry_);
    note("map zoom " + options.zoom + " center " + JSON.stringify(this.entry_.center));
  });
  Map.prototype.setCenter = function (latLng) {
    this.options_.center = latLng;
    this.entry_.centers.push(position(latLng));
    note("setCenter " + JSON.stringify(position(latLng)));
  };
  Map.prototype.getCenter = function () { return this.options_.center; };
  Map.prototype.panTo = Map.prototype.setCenter;
  Map.prototype.setOptions = function (options) {
    Object.assign(this.options_, options);
    this.entry_.optionsSet.push(options);
    note("setOptions " + JSON.stringify(options));
  };
  Map.prototype.setZoom = function (zoom) { this.options_.zoom = zoom; };
  Map.prototype.getZoom = function () { return this.options_.zoom; };
  Map.prototype.getBounds = function () { return null; };
  Map.prototype.getDiv = function () { return null; };

  function layerType(name) {
    return inherit(function () {
      this.setMap = function (map) {
        this.map_ = map;
        record.layers[name] = !!map;
        note(name + (map ? " on" : " off"));
      };
      this.getMap = function () { return this.map_; };
    });
  }

  var Polyline = inherit(function Polyline(options) {
    this.entry_ = {
      path: (options.path || []).map(position),
      geodesic: options.geodesic,
      strokeColor: options.strokeColor,
      strokeOpacity: options.strokeOpacity,
      strokeWeight: options.strokeWeight,
      clickable: options.clickable,
      onMap: false
    };
    record.polylines.push(this.entry_);
    if (options.map) {
      this.setMap(options.map);
    }
  });
  Polyline.prototype.setMap = function (map) {
    this.entry_.onMap = !!map;
    note("polyline of " + this.entry_.path.length + (map ? " shown" : " hidden"));
  };

  function iconUrl(icon) {
    return typeof icon === "string" ? icon : icon ? icon.url : null;
  }

  var Marker = inherit(function Marker(options) {
    options = options || {};
    this.position_ = options.position;
    this.entry_ = {
      position: position(options.position),
      title: options.title === undefined ? null : options.title,
      icon: iconUrl(options.icon),
      onMap: !!options.map
    };
    record.markers.push(this.entry_);
    note("marker at " + JSON.stringify(this.entry_.position));
  });
  Marker.prototype.setMap = function (map) {
    this.entry_.onMap = !!map;
    note("marker " + (map ? "shown" : "hidden"));
  };
  Marker.prototype.setIcon = function (icon) { this.entry_.icon = iconUrl(icon); };
  Marker.prototype.getPosition = function () { return this.position_; };
  Marker.prototype.setPosition = function (latLng) {
    this.position_ = latLng;
    this.entry_.position = position(latLng);
  };

  // InfoBox and InfoBubble build on this; opening one sets its map.
  var OverlayView = inherit(function OverlayView() {});
  OverlayView.prototype.setMap = function (map) {
    var isInfoBox = typeof InfoBox === "function" && this instanceof InfoBox;
    var entry = {
      kind: isInfoBox ? "infobox" : "overlay",
      open: !!map,
      content: typeof this.getContent === "function" ? String(this.getContent()) : null,
      position: typeof this.getPosition === "function" ? position(this.getPosition()) : null
    };
    this.map_ = map;
    record.overlays.push(entry);
    note(entry.kind + (map ? " open" : " close"));
  };
  OverlayView.prototype.getMap = function () { return this.map_; };
  OverlayView.prototype.getPanes = function () { return null; };
  OverlayView.prototype.getProjection = function () { return null; };

  function Geocoder() {}
  Geocoder.prototype.geocode = function (request) { note("geocode " + request.address); };

  var noListener = { remove: function () {} };

  window.google = {
    maps: {
      LatLng: LatLng,
      Size: Size,
      Point: Point,
      MVCObject: MVCObject,
      Map: Map,
      MapTypeId: { ROADMAP: "roadmap", SATELLITE: "satellite", HYBRID: "hybrid", TERRAIN: "terrain" },
      TrafficLayer: layerType("traffic"),
      TransitLayer: layerType("transit"),
      BicyclingLayer: layerType("bicycling"),
      Polyline: Polyline,
      SymbolPath: { CIRCLE: 0 },
      Marker: Marker,
      OverlayView: OverlayView,
      InfoWindow: inherit(function InfoWindow() {}),
      Geocoder: Geocoder,
      GeocoderStatus: { OK: "OK" },
      event: {
        addListener: function () { return noListener; },
        addDomListener: function () { return noListener; },
        removeListener: function () {},
        clearInstanceListeners: function () {},
        trigger: function () {}
      }
    }
  };
})();
