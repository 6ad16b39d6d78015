// Put before the script of the draw's workers (the module with threads),
// which loads its module's script with importScripts: where the site's
// policy requires Trusted Types for scripts, that call takes only a URL a
// policy vouched for. This default policy vouches for the site's own
// scripts alone (same origin, .js), as the page's does.
if (self.trustedTypes && !self.trustedTypes.defaultPolicy) {
  self.trustedTypes.createPolicy('default', {
    createScriptURL: function(url) {
      var parsed = new URL(url, self.location.href);
      return parsed.origin === self.location.origin && /\.js$/.test(parsed.pathname) ? parsed.href : null;
    },
  });
}
