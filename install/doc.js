// Script of the documentation pages and of the HTML contents tab.

// Contents tab: follow the link of an entry whose image was clicked.
function openLink(id) {
  var link = document.getElementById(id);
  if (!link) return;
  var target = link.getAttribute('target');
  if (target && window.parent && window.parent.frames[target]) {
    window.parent.frames[target].location.href = link.href;
  } else {
    window.location.href = link.href;
  }
}

// Contents tab: open or close a book and switch its image.
function expandCollapse(spanId, image) {
  var span = document.getElementById(spanId);
  if (!span) return;
  var opening = span.style.display == 'none';
  span.style.display = opening ? 'block' : 'none';
  if (typeof image == 'string') image = document.getElementById(image);
  if (image) {
    image.src = opening ? 'minus.gif' : 'plus.gif';
    image.title = opening ? '-' : '+';
    image.alt = image.title;
  }
}

// The frameset (Brevam.htm) names its frames "left" (the contents and
// index tabs) and "right" (the pages), the frame every tab link targets.
var contentsFrame = 'left';

// Pages shown inside the frameset offer bookmarking, printing and
// synchronising the contents; elsewhere the toolbar stays hidden.
function inFrameset() {
  return window.parent && window.parent != window && window.parent.frames[contentsFrame];
}

function showToolbar() {
  if (!inFrameset()) return;
  var toolbar = document.getElementById('divHTMLContent');
  if (toolbar) toolbar.className = '';
  var bookmark = document.getElementById('divBookmark');
  if (bookmark && window.external && 'AddFavorite' in window.external) bookmark.className = '';
}

function bookmarkContent() {
  try {
    window.external.AddFavorite(window.location.href, document.title);
  } catch (e) {
  }
}

function printContent() {
  window.print();
}

function pageName(path) {
  var name = String(path).split('#')[0].split('?')[0].split('/').pop();
  try {
    return decodeURIComponent(name);
  } catch (e) {
    return name;
  }
}

// Asks the contents tab to show this page's entry. Pages opened from disk
// may not reach into another frame's document, so the request is a message.
function syncContent() {
  if (!inFrameset()) return;
  window.parent.frames[contentsFrame].postMessage({ syncPage: pageName(window.location.pathname) }, '*');
}

// Contents tab: opens every book that leads to the page's link and marks
// the link.
function showEntry(page) {
  var links = document.getElementsByTagName('a');
  for (var i = 0; i < links.length; i++) {
    if (pageName(links[i].getAttribute('href') || '') != page) continue;
    for (var node = links[i].parentNode; node && node != document.body; node = node.parentNode) {
      var book = /^span(\d+)$/.exec(node.id || '');
      if (book && node.style.display == 'none') expandCollapse(node.id, 'plus' + book[1]);
    }
    links[i].focus();
    return;
  }
}

if (window.addEventListener) {
  window.addEventListener('load', showToolbar, false);
  window.addEventListener('message', function (event) {
    if (event.data && typeof event.data.syncPage == 'string' && document.getElementById('divToCContent')) {
      showEntry(event.data.syncPage);
    }
  }, false);
}
