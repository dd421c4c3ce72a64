"""Renders the book that quarlen wrote into a PDF with weasyprint.

    quarlen_render.py BOOK PDF MAX-BYTES FOLDER...

Descriptions in the book are HTML written by whoever wrote the scripts, so
the renderer may read nothing but regular files inside the given folders
(the output folder and the installation folder, after resolving links), each
at most MAX-BYTES long, and nothing from the network: every fetch goes
through fetch_resource below, and whatever it refuses is left out of the
PDF with a warning.
"""

import logging
import mimetypes
import os
import stat
import sys
import urllib.parse

from weasyprint import HTML, default_url_fetcher


class Refused(ValueError):
    """A resource the book may not use."""


def inside(path, folders):
    return any(path == folder or path.startswith(folder.rstrip(os.sep) + os.sep) for folder in folders)


def read_regular(path, limit):
    # O_NONBLOCK: a FIFO must not hang the run; O_NOFOLLOW: the path was
    # resolved, so a link put in its place since is refused.
    fd = os.open(path, os.O_RDONLY | os.O_NONBLOCK | os.O_NOFOLLOW | os.O_CLOEXEC)
    try:
        info = os.fstat(fd)
        if not stat.S_ISREG(info.st_mode):
            raise Refused('not a regular file: ' + path)
        if info.st_size > limit:
            raise Refused('larger than %d bytes: %s' % (limit, path))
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


def main(argv):
    if len(argv) < 5:
        sys.stderr.write('usage: quarlen_render.py BOOK PDF MAX-BYTES FOLDER...\n')
        return 2
    book, pdf, limit, folders = argv[1], argv[2], int(argv[3]), argv[4:]
    report_warnings()
    fetcher = make_fetcher(folders, limit)
    base = os.path.realpath(os.path.dirname(os.path.abspath(book))) + os.sep
    document = HTML(string=read_regular(os.path.realpath(book), limit * 16).decode('utf-8', 'replace'),
                    base_url=base, url_fetcher=fetcher, encoding='utf-8')
    document.write_pdf(pdf)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
