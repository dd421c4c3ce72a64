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

// Pages shown inside the frameset offer bookmarking, printing and
// synchronising the contents; elsewhere the toolbar stays hidden.
function inFrameset() {
  return window.parent && window.parent != window && window.parent.frames['toc'];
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

// Opens every book of the contents tab that leads to this page and marks
// its link.
function syncContent() {
  if (!inFrameset()) return;
  var toc = window.parent.frames['toc'].document;
  var page = window.location.pathname.split('/').pop();
  var links = toc.getElementsByTagName('a');
  for (var i = 0; i < links.length; i++) {
    var href = links[i].getAttribute('href') || '';
    if (decodeURIComponent(href) != decodeURIComponent(page)) continue;
    for (var node = links[i].parentNode; node && node != toc.body; node = node.parentNode) {
      if (node.id && node.style && node.style.display == 'none') node.style.display = 'block';
    }
    links[i].focus();
    return;
  }
}

if (window.addEventListener) window.addEventListener('load', showToolbar, false);
