// The map pages' side of pointing at the route: asks the program where a
// click at the pointer would land and hands the answer, {lat, lng} or null
// for nowhere, to show(). One question at a time, at most one per animation
// frame, and only the latest place: a fast sweep never queues up. A click is
// never dropped for a later move.
function RoutePointer(show) {
  this.show = show;
  this.pending = null;
  this.framed = false;
  this.asking = false;
  this.away = true;
}

RoutePointer.prototype.moved = function (lat, lng, zoom) {
  this.away = false;
  if (!this.pending || !this.pending.click) this.pending = { lat: lat, lng: lng, zoom: zoom, click: false };
  this.schedule();
};

RoutePointer.prototype.clicked = function (lat, lng, zoom) {
  this.pending = { lat: lat, lng: lng, zoom: zoom, click: true };
  this.schedule();
};

// The pointer left the map: no marker, and no answer brings one back.
RoutePointer.prototype.left = function () {
  this.away = true;
  if (this.pending && !this.pending.click) this.pending = null;
  this.show(null);
};

RoutePointer.prototype.schedule = function () {
  if (this.framed || this.asking) return;
  this.framed = true;
  var self = this;
  requestAnimationFrame(function () {
    self.framed = false;
    self.ask();
  });
};

RoutePointer.prototype.ask = function () {
  var question = this.pending, self = this;
  if (!question) return;
  this.pending = null;
  this.asking = true;
  var request = new XMLHttpRequest();
  request.open("GET", "point?lat=" + question.lat + "&lng=" + question.lng + "&zoom=" + question.zoom
    + (question.click ? "&click=1" : ""));
  request.onloadend = function () {
    self.asking = false;
    var place = null;
    try {
      place = request.status === 200 ? JSON.parse(request.responseText) : null;
    } catch (e) {}
    if (!self.away) self.show(place);
    if (self.pending) self.schedule();
  };
  request.send();
};
