//***** START *********   StyledMarker.js
// Velotrace's own small StyledMarker: a marker whose picture the page draws
// from an icon type and the icon's properties.

var StyledIconTypes = {
  // A small speech bubble with a text; its bottom-left corner points at the
  // marker's position. Drawn here as an SVG picture, so it needs no service.
  BUBBLE: {
    defaults: { text: "", color: "ffffff", fore: "000000" },
    url: function (props) {
      var text = String(props.text);
      var font = "11px Arial, sans-serif";
      var measure = document.createElement("canvas").getContext("2d");
      measure.font = font;
      var width = Math.ceil(measure.measureText(text).width) + 8;
      var escaped = text.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
      var svg = '<svg xmlns="http://www.w3.org/2000/svg" width="' + width + '" height="22">'
        + '<path d="M0.5 21.5 L0.5 0.5 L' + (width - 0.5) + ' 0.5 L' + (width - 0.5) + ' 15.5 L6.5 15.5 Z"'
        + ' fill="#' + props.color + '" stroke="#000000"/>'
        + '<text x="4" y="12" style="font:' + font + '" fill="#' + props.fore + '">' + escaped + '</text></svg>';
      return "data:image/svg+xml;charset=utf-8," + encodeURIComponent(svg);
    },
    anchor: function (width, height) {
      return new google.maps.Point(0, height);
    }
  }
};

// type: one of StyledIconTypes; props: what differs from the type's defaults.
function StyledIcon(type, props) {
  var name;
  this.type = type;
  this.props = {};
  for (name in type.defaults) {
    this.props[name] = type.defaults[name];
  }
  for (name in props || {}) {
    this.props[name] = props[name];
  }
}

StyledIcon.prototype.getURL = function () {
  return this.type.url(this.props);
};

// Takes the marker options of google.maps.Marker plus styleIcon, a StyledIcon.
class StyledMarker extends google.maps.Marker {
  constructor(options) {
    var markerOptions = Object.assign({}, options);
    var styleIcon = markerOptions.styleIcon;
    delete markerOptions.styleIcon;
    markerOptions.icon = { url: styleIcon.getURL() };
    super(markerOptions);
    this.styleIcon = styleIcon;
    this.anchorWhenLoaded_();
  }

  // The picture's size, and so its anchor, is known only once it has loaded.
  anchorWhenLoaded_() {
    var marker = this;
    var picture = new Image();
    picture.onload = function () {
      marker.setIcon({
        url: picture.src,
        anchor: marker.styleIcon.type.anchor(picture.width, picture.height)
      });
    };
    picture.src = this.styleIcon.getURL();
  }
}
//***** END *********   StyledMarker.js

