// Injected by leaflet_bench when VT_BENCH_PAGE_PROBE names this file: sums
// the time and calls of the route layer's drawing, and per map step the
// script's time and the two frames after it (ms after the step).
var probe = { frames: [] };
function probeTime(owner, name, label, count) {
  var original = owner[name];
  owner[name] = function () {
    var start = performance.now(), result = original.apply(this, arguments);
    var entry = probe[label] || (probe[label] = { calls: 0, ms: 0, points: 0 });
    entry.calls++;
    entry.ms += performance.now() - start;
    if (count) entry.points += count(this);
    return result;
  };
}
// The layer's handlers are taken when it is added, so it is added again.
map.removeLayer(routeLine);
probeTime(RouteLayer.prototype, "_draw", "draw", function (layer) {
  return layer._spans.reduce(function (n, span) { return n + span[1] - span[0] + 1; }, 0);
});
routeLine.addTo(map);
["setZoom", "panBy"].forEach(function (name) {
  var original = L.Map.prototype[name];
  L.Map.prototype[name] = function () {
    var start = performance.now(), result = original.apply(this, arguments), script = performance.now() - start;
    requestAnimationFrame(function () {
      var first = performance.now() - start;
      requestAnimationFrame(function () {
        probe.frames.push([script, first, performance.now() - start].map(Math.round));
      });
    });
    return result;
  };
});
true;
