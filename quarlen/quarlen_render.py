"""Renders the book that quarlen wrote into a PDF with weasyprint.

    quarlen_render.py [--parts BOUNDS] BOOK PDF MAX-BYTES FOLDER...

Descriptions in the book are HTML written by whoever wrote the scripts, so
the renderer may read nothing but regular files inside the given folders
(the output folder and the installation folder, after resolving links), each
at most MAX-BYTES long, and nothing from the network: every fetch goes
through fetch_resource below, and whatever it refuses is left out of the
PDF with a warning.

Without --parts the book is rendered as it stands. With it, BOUNDS are the
byte offsets, comma-separated, where the book's head ends, its title page
and contents end, each further part ends, and its tail begins: every part is
the head, its own stretch and the tail. The parts after the contents are
laid out in processes of their own (this script with --part RANGES PDF
PARENT-PID), as many at once as there are cores and the largest first, so
time and memory follow the largest part rather than the whole book; the
contents then get the page numbers their layouts found, each part's footers
count on from the pages before it, and the parts' PDFs are joined into one
with every link, destination and bookmark of the book.

When the PDF, or a file it is made of, cannot be written, the script ends
with exit code 73 and the system's reason ("No space left on device",
"File too large") on the last line it prints.
"""

import errno
import gc
import io
import json
import logging
import mimetypes
import os
import queue
import re
import shutil
import stat
import subprocess
import sys
import tempfile
import threading
import types
import urllib.parse

from weasyprint import HTML, default_url_fetcher


class Refused(ValueError):
    """A resource the book may not use."""


class Failed(RuntimeError):
    """A part of the book that could not be rendered or joined."""


class NotWritten(RuntimeError):
    """The PDF, or a file it is made of, could not be written (the disk is
    full, a file-size limit stands in the way): the message is the system's
    reason."""


def reason(error):
    return error.strerror or str(error)


# The exit code that says the PDF could not be written; the last line
# printed is the system's reason.
NOT_WRITTEN = 73


def write_pdf(document, path):
    try:
        document.write_pdf(path)
    except OSError as error:
        raise NotWritten(reason(error)) from None


class KeepingSink(io.RawIOBase):
    """A file that takes every write and keeps the first that failed.
    pikepdf cannot pass on a write of its own that fails: the process is
    ended ("terminate called without an active exception") and says nothing
    of why."""

    def __init__(self, fd):
        super().__init__()
        self.fd = fd
        self.error = None

    def writable(self):
        return True

    def write(self, data):
        view = memoryview(data)
        while self.error is None and view:
            try:
                written = os.write(self.fd, view)
                if written == 0:
                    # Never so for a file; a write that takes nothing would
                    # be asked again for ever.
                    raise OSError(errno.EIO, os.strerror(errno.EIO))
                view = view[written:]
            except OSError as error:
                self.error = error
        return len(data)


def save_joined(book, path, version):
    try:
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC | os.O_CLOEXEC, 0o666)
    except OSError as error:
        raise NotWritten(reason(error)) from None
    sink = KeepingSink(fd)
    try:
        book.save(sink, min_version=version)
    finally:
        os.close(fd)
    if sink.error is not None:
        raise NotWritten(reason(sink.error))


def inside(path, folders):
    return any(path == folder or path.startswith(folder.rstrip(os.sep) + os.sep) for folder in folders)


def read_regular(path, limit, ranges=None):
    # O_NONBLOCK: a FIFO must not hang the run; O_NOFOLLOW: the path was
    # resolved, so a link put in its place since is refused.
    fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW | os.O_CLOEXEC)
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise Refused('not a regular file: ' + path)
        if info.st_size > limit:
            raise Refused('larger than %d bytes: %s' % (limit, path))
        if ranges is not None:
            return b''.join(os.pread(fd, end - start, start) for start, end in ranges)
        chunks, size = [], 0
        while True:
            chunk = os.read(fd, 65536)
            if not chunk:
                return b''.join(chunks)
            size += len(chunk)
            if size > limit:
                raise Refused('larger than %d bytes: %s' % (limit, path))
            chunks.append(chunk)
    finally:
        os.close(fd)


def make_fetcher(folders, limit):
    folders = [os.path.realpath(folder) for folder in folders]

    def fetch_resource(url):
        parts = urllib.parse.urlsplit(url)
        scheme = parts.scheme.lower()
        if scheme == 'data':
            # Inline data: nothing is read from anywhere.
            return default_url_fetcher(url)
        if scheme != 'file' or parts.netloc not in ('', 'localhost'):
            raise Refused('not a file of the output folder: ' + url)
        path = os.path.realpath(urllib.parse.unquote(parts.path))
        if not inside(path, folders):
            raise Refused('outside the output and installation folders: ' + path)
        mime, _ = mimetypes.guess_type(path)
        return {'string': read_regular(path, limit), 'mime_type': mime, 'redirected_url': url}

    return fetch_resource


def report_warnings():
    # weasyprint reports what it left out (a refused image) as warnings;
    # they belong in the writer's log.
    handler = logging.StreamHandler(sys.stderr)
    handler.setFormatter(logging.Formatter('%(levelname)s: %(message)s'))
    logger = logging.getLogger('weasyprint')
    logger.addHandler(handler)
    logger.setLevel(logging.WARNING)


# The shortest text looked at a window at a time, and the first window's
# length in characters per em of the width a line may take.
WINDOWED_TEXT = 512
WINDOW_PER_EM = 8


def split_lines_in_windows():
    """Has weasyprint find the first line of a long text in a window at its
    head. Given a whole text, it lays out all of it to find where its first
    line ends, and does so again for each further line and, in a table, for
    each piece of the text's narrowest width: a text of thousands of
    characters without blanks (a long literal with the book's break points,
    a long name) took minutes. A line ends inside the window whenever the
    text goes on past it, and the line found there is the one the whole text
    gives; the window doubles until it holds more than the line."""
    try:
        from weasyprint.layout import inline, preferred
        from weasyprint.text import line_break
    except ImportError:
        return
    whole = getattr(line_break, 'split_first_line', None)
    if whole is None or getattr(whole, 'windowed', False):
        return

    def split_first_line(text, style, context, max_width, justification_spacing, is_line_start=True,
                         minimum=False):
        if max_width is not None and len(text) >= WINDOWED_TEXT:
            size = style['font_size'] or 1
            window = max(64, int(max_width / size * WINDOW_PER_EM))
            while window < len(text):
                head = text[:window]
                found = whole(head, style, context, max_width, justification_spacing, is_line_start, minimum)
                resume = found[2]
                # The line must end well inside the window: where it meets
                # the window's end, the text after it could change it.
                if resume is not None and resume + 8 < len(head.encode()):
                    return found
                window *= 2
        return whole(text, style, context, max_width, justification_spacing, is_line_start, minimum)

    split_first_line.windowed = True
    for module in (line_break, inline, preferred):
        if getattr(module, 'split_first_line', None) is whole:
            module.split_first_line = split_first_line


class Book:
    """The book file and where it is rendered from."""

    def __init__(self, path, limit, folders):
        self.path = os.path.realpath(path)
        self.limit = limit
        self.folders = folders
        self.base = os.path.realpath(os.path.dirname(os.path.abspath(path))) + os.sep

    def html(self, text):
        return HTML(string=text, base_url=self.base, url_fetcher=make_fetcher(self.folders, self.limit),
                    encoding='utf-8')

    def read(self, ranges=None):
        return read_regular(self.path, self.limit * 16, ranges).decode('utf-8', 'replace')


# --- One part in a process of its own -------------------------------------

# The anchors the contents lead to: chapters' headings and pages.
CONTENTS_TARGET = re.compile(r'(?:chapter|page)-[0-9]+\Z')

# The matrix weasyprint draws a page with: CSS pixels to PDF points, from
# the top left.
POINTS_PER_PIXEL = 0.75


# A part goes on from the pages before it: the top edges of the book's html
# and body lie on its first page, not on the part's.
CONTINUED = 'html, body { margin-top: 0 !important; padding-top: 0 !important; border-top-width: 0 !important }'


def lay_out_without_margins(html):
    """The document's pages without their margin boxes (footers), and what
    each page needs to make them later."""
    import weasyprint.layout
    from weasyprint import CSS
    deferred = []
    make_margin_boxes = weasyprint.layout.make_margin_boxes

    def defer(context, page, state):
        deferred.append((context, page, state))
        return ()

    weasyprint.layout.make_margin_boxes = defer
    try:
        document = html.render(stylesheets=[CSS(string=CONTINUED)])
    finally:
        weasyprint.layout.make_margin_boxes = make_margin_boxes
    return document, deferred


def add_margins(deferred, first_page):
    """Makes the margin boxes of the pages as if the first were first_page."""
    import weasyprint.layout
    from weasyprint.layout.background import layout_box_backgrounds
    for context, page, state in deferred:
        quote_depth, counter_values, counter_scopes = state
        counter_values = dict(counter_values)
        counter_values['page'] = [value + first_page - 1 for value in counter_values.get('page', [1])]
        margins = tuple(weasyprint.layout.make_margin_boxes(context, page, (quote_depth, counter_values,
                                                                             counter_scopes)))
        for box in margins:
            layout_box_backgrounds(page, box, context.get_image_from_uri)
        page.children += margins


def keep_foreign_links(document):
    """Links to anchors of other parts would be dropped as broken: each such
    anchor is given a stand-in here, and the join points them to the right
    place. Returns their names."""
    own = set()
    for page in document.pages:
        own.update(page.anchors)
    foreign = set()
    for page in document.pages:
        for link_type, target, _, _ in page.links:
            if link_type == 'internal' and target not in own:
                foreign.add(target)
    if document.pages:
        for name in foreign:
            document.pages[0].anchors[name] = (0, 0)
    return sorted(foreign)


def bookmarks_in_points(document):
    marks = []
    for number, page in enumerate(document.pages):
        for level, label, (x, y), state in page.bookmarks:
            marks.append([number, level, label, x * POINTS_PER_PIXEL,
                          (page.height - y) * POINTS_PER_PIXEL, state])
    return marks


def say(message):
    sys.stdout.write(json.dumps(message) + '\n')
    sys.stdout.flush()


def end_with(parent):
    """Has this process killed when its parent, the renderer that runs the
    parts, ends: killed itself, the renderer cannot end its parts, which
    would lay out their whole stretch of the book for nothing. If the
    renderer ended before this process could ask, it ends now."""
    import ctypes
    import signal
    set_parent_death_signal = 1  # PR_SET_PDEATHSIG
    try:
        libc = ctypes.CDLL(None, use_errno=True)
        libc.prctl(set_parent_death_signal, int(signal.SIGKILL), 0, 0, 0)
    except (OSError, AttributeError):
        pass  # not Linux: the part ends when it reads the end of its input
    if os.getppid() != parent:
        os._exit(1)


def render_part(book, ranges, pdf):
    """Lays out one part, says how many pages it has and on which the
    contents' targets are, waits for the number of its first page, then
    writes its PDF and says which bookmarks and foreign links it holds."""
    document, deferred = lay_out_without_margins(book.html(book.read(ranges)))
    anchors = {}
    for number, page in enumerate(document.pages):
        for name in page.anchors:
            if CONTENTS_TARGET.match(name):
                anchors.setdefault(name, number)
    say({'pages': len(document.pages), 'anchors': anchors})
    line = sys.stdin.readline()
    if not line.strip().isdigit():
        return 1
    add_margins(deferred, int(line))
    foreign = keep_foreign_links(document)
    try:
        write_pdf(document, pdf)
    except NotWritten as failure:
        say({'unwritten': str(failure)})
        return 1
    say({'bookmarks': bookmarks_in_points(document), 'foreign': foreign})
    return 0


# --- The whole book from its parts ------------------------------------------

CONTENTS_LINK = re.compile(r'<a href="#([a-z]+-[0-9]+)">')


def numbered_contents(front, numbers):
    """The contents' links with the page numbers they show (the book's
    style sheet shows a link's data-page after its text)."""
    return CONTENTS_LINK.sub(
        lambda match: '<a href="#%s" data-page="%s">' % (match.group(1), numbers(match.group(1))), front)


def cores():
    try:
        return max(1, len(os.sched_getaffinity(0)))
    except (AttributeError, OSError):
        return max(1, os.cpu_count() or 1)


class Part:
    def __init__(self, number, ranges, pdf):
        self.number = number
        self.ranges = ranges
        self.pdf = pdf
        # Its own stretch of the book, which its time grows with.
        self.size = ranges[1][1] - ranges[1][0]
        self.process = None
        self.pages = None
        self.anchors = {}
        self.first_page = None
        self.bookmarks = None
        self.foreign = []
        # Why its PDF could not be written, when it could not.
        self.unwritten = None


class PartRenderer:
    """Runs the parts' processes and tells each the number of its first
    page as soon as the pages before it are counted.

    At most `jobs` parts lay out or write at once, the largest first, so
    that the part that takes longest does not start last. A part that has
    counted its pages and waits for its number gives up its place, so that
    the book does not wait for one long part with its other places idle;
    as each holds its laid out pages, at most `jobs` parts wait, and while
    that many do, only the part that they wait for starts."""

    def __init__(self, argv_for, parts, jobs):
        self.argv_for = argv_for
        self.parts = parts
        self.jobs = jobs
        self.events = queue.Queue()

    def run(self, front_pages):
        """front_pages is called for the number of the pages before the
        first part once the first parts are started."""
        for part in self.parts:
            part.pages = part.bookmarks = part.first_page = part.process = None
        waiting = sorted(self.parts, key=lambda part: -part.size)
        running = []
        told = 0
        try:
            self.start_next(waiting, running, told)
            front = front_pages()
            while waiting or running:
                part, message = self.events.get()
                if message is None:
                    running.remove(part)
                    if part.unwritten is not None:
                        raise NotWritten(part.unwritten)
                    if part.process.returncode != 0 or part.bookmarks is None:
                        raise Failed('Part %d of %d of the book could not be rendered.'
                                     % (part.number, len(self.parts)))
                elif 'unwritten' in message:
                    part.unwritten = message['unwritten']
                elif 'pages' in message:
                    part.pages, part.anchors = int(message['pages']), message['anchors']
                else:
                    part.bookmarks, part.foreign = message['bookmarks'], message['foreign']
                told = self.tell_first_pages(told, front)
                self.start_next(waiting, running, told)
            return front
        except BaseException:
            for part in running:
                part.process.kill()
                part.process.wait()
            raise

    def start_next(self, waiting, running, told):
        while waiting:
            counted = [part for part in running if part.pages is not None and part.first_page is None]
            if len(running) - len(counted) >= self.jobs:
                return
            if len(counted) < self.jobs:
                part = waiting[0]
            elif told < len(self.parts) and self.parts[told] in waiting:
                part = self.parts[told]
            else:
                return
            waiting.remove(part)
            self.start(part)
            running.append(part)

    def start(self, part):
        part.process = subprocess.Popen(self.argv_for(part), stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        universal_newlines=True)
        threading.Thread(target=self.listen, args=(part,), daemon=True).start()

    def listen(self, part):
        try:
            for line in part.process.stdout:
                self.events.put((part, json.loads(line)))
        except (ValueError, OSError):
            part.process.kill()
        part.process.wait()
        self.events.put((part, None))

    def tell_first_pages(self, told, front_pages):
        while told < len(self.parts) and self.parts[told].pages is not None:
            part = self.parts[told]
            previous = self.parts[told - 1] if told else None
            part.first_page = previous.first_page + previous.pages if previous else front_pages + 1
            try:
                part.process.stdin.write('%d\n' % part.first_page)
                part.process.stdin.flush()
            except OSError:
                pass  # its end is reported by listen
            told += 1
        return told


def join(front, parts, pdf, log):
    """One PDF of the front matter and the parts' PDFs, their links pointed
    at the anchors wherever they are, the anchors named as in one document
    and the bookmarks in one outline."""
    import pikepdf
    from weasyprint.links import make_page_bookmark_tree
    from weasyprint.matrix import Matrix
    book = pikepdf.Pdf.new()
    sources = [(pikepdf.open(front[0]), set(front[1]), [])] + [
        (pikepdf.open(part.pdf), set(part.foreign), part.bookmarks) for part in parts]
    destinations = {}
    outline_pages = []
    for source, foreign, bookmarks in sources:
        first = len(book.pages)
        numbers = {page.objgen: number for number, page in enumerate(source.pages)}
        book.pages.extend(source.pages)
        names = source.Root.get('/Names', {}).get('/Dests', {}).get('/Names', [])
        for at in range(0, len(names) - 1, 2):
            name = str(names[at])
            target = names[at + 1]
            if name in foreign or name in destinations or target[0].objgen not in numbers:
                continue
            destinations[name] = (first + numbers[target[0].objgen], [target[i] for i in range(1, len(target))])
        pages = [types.SimpleNamespace(bookmarks=[]) for _ in source.pages]
        for number, level, label, x, y, state in bookmarks:
            pages[number].bookmarks.append((level, label, (x, y), state))
        outline_pages.extend(pages)
    for page in book.pages:
        annotations = page.obj.get('/Annots')
        if annotations is None:
            continue
        kept = pikepdf.Array()
        for annotation in annotations:
            target = annotation.get('/Dest')
            if isinstance(target, pikepdf.String) and str(target) not in destinations:
                log('ERROR: No anchor #%s for internal URI reference' % str(target))
                continue
            kept.append(annotation)
        page.obj.Annots = kept
    if destinations:
        names = pikepdf.Array()
        for name in sorted(destinations):
            number, place = destinations[name]
            names.append(pikepdf.String(name))
            names.append(pikepdf.Array([book.pages[number].obj] + place))
        book.Root.Names = pikepdf.Dictionary(Dests=pikepdf.Dictionary(Names=names))
    tree = []
    skipped, last_by_depth, previous = [], [tree], 0
    for number, page in enumerate(outline_pages):
        previous = make_page_bookmark_tree(page, skipped, last_by_depth, previous, number, Matrix())
    with book.open_outline() as outline:
        outline.root.extend(outline_items(tree))
    front = sources[0][0]
    book.docinfo = book.copy_foreign(front.docinfo)
    if '/Lang' in front.Root:
        book.Root.Lang = front.Root.Lang
    save_joined(book, pdf, front.pdf_version)
    pages = len(book.pages)
    for source, _, _ in sources:
        source.close()
    return pages


def outline_items(tree):
    import pikepdf
    items = []
    for label, (number, x, y), children, state in tree:
        item = pikepdf.OutlineItem(label, number, 'XYZ', left=x, top=y)
        item.children.extend(outline_items(children))
        item.is_closed = state == 'closed'
        items.append(item)
    return items


def render_in_parts(book, bounds, pdf, argv_for):
    try:
        import pikepdf  # noqa: F401 (the join needs it; better said before any part is laid out)
    except ImportError:
        raise Failed('The parts of the book cannot be joined: pikepdf (python3-pikepdf) is not installed.')
    size = os.stat(book.path).st_size
    head, tail = (0, bounds[0]), (bounds[-1], size)
    front = book.read([head, (bounds[0], bounds[1]), tail])
    try:
        folder = tempfile.mkdtemp(prefix='.cartalune-pdf-', dir=os.path.dirname(book.path))
    except OSError as error:
        raise NotWritten(reason(error)) from None
    try:
        stretches = [(start, end) for start, end in zip(bounds[1:-1], bounds[2:]) if start < end]
        parts = [Part(number + 1, [head, stretch, tail], os.path.join(folder, 'part-%d.pdf' % (number + 1)))
                 for number, stretch in enumerate(stretches)]
        # The contents' length with numbers as wide as the book's could be,
        # laid out while the first parts are.
        digits = len(str(4 * len(CONTENTS_LINK.findall(front)) + 10))
        front_pages = None

        def first_estimate():
            return len(book.html(numbered_contents(front, lambda name: '0' * digits)).render().pages)

        renderer = PartRenderer(argv_for, parts, min(cores(), max(1, len(parts))))
        for _ in range(3):
            front_pages = renderer.run(first_estimate if front_pages is None else lambda pages=front_pages: pages)
            places = {}
            for part in parts:
                for name, number in part.anchors.items():
                    places.setdefault(name, part.first_page + number)
            document = book.html(numbered_contents(front, lambda name: places.get(name, ''))).render()
            if len(document.pages) == front_pages:
                break
            # The numbers made the contents longer or shorter: every part
            # counts from a different first page.
            front_pages = len(document.pages)
        else:
            raise Failed('The contents of the book do not keep a length.')
        front_foreign = keep_foreign_links(document)
        front_pdf = os.path.join(folder, 'front.pdf')
        write_pdf(document, front_pdf)
        return join((front_pdf, front_foreign), parts, pdf, lambda line: sys.stderr.write(line + '\n'))
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def collect_less_often():
    """Laying out a book makes millions of objects that live until its PDF
    is written. Python's collector, looking for cycles among the newest
    objects after every 700 made, walked them again and again: a quarter of
    a long source page's time. After every 50,000 it finds the same garbage
    at a twentieth of the cost, and the memory stays the same."""
    gc.set_threshold(50000, 10, 10)


def report_pages(count):
    # The writer's log counts the book's topics; this is what the reader
    # sees.
    sys.stdout.write('The PDF holds %d pages.\n' % count)
    sys.stdout.flush()


def main(argv):
    args = argv[1:]
    bounds = part = None
    if len(args) >= 2 and args[0] == '--parts':
        bounds = [int(value) for value in args[1].split(',')]
        args = args[2:]
    elif len(args) >= 4 and args[0] == '--part':
        end_with(int(args[3]))
        part = [int(value) for value in args[1].split(',')]
        part_pdf = args[2]
        args = args[4:]
    if len(args) < 4:
        sys.stderr.write('usage: quarlen_render.py [--parts BOUNDS] BOOK PDF MAX-BYTES FOLDER...\n')
        return 2
    path, pdf, limit, folders = args[0], args[1], int(args[2]), args[3:]
    report_warnings()
    split_lines_in_windows()
    collect_less_often()
    book = Book(path, limit, folders)
    if part is not None:
        code = render_part(book, list(zip(part[::2], part[1::2])), part_pdf)
        # Freeing a laid out part object by object takes longer than its
        # drawing; its process ends without it.
        sys.stderr.flush()
        os._exit(code)

    def argv_for(part):
        ranges = ','.join('%d,%d' % pair for pair in part.ranges)
        return [sys.executable, os.path.abspath(argv[0]), '--part', ranges, part.pdf, str(os.getpid())] + args

    try:
        if bounds is None or len(bounds) < 3:
            document = book.html(book.read()).render()
            write_pdf(document, pdf)
            report_pages(len(document.pages))
        else:
            report_pages(render_in_parts(book, bounds, pdf, argv_for))
    except Failed as failure:
        sys.stderr.write(str(failure) + '\n')
        return 1
    except NotWritten as failure:
        # The reason alone, last: the writer names the PDF.
        sys.stderr.flush()
        sys.stdout.write(str(failure) + '\n')
        sys.stdout.flush()
        return NOT_WRITTEN
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
