#!/usr/bin/env python3
# write-zip.py ARCHIVE FOLDER ENTRY...
#
# Writes ARCHIVE holding the files FOLDER/ENTRY under the names ENTRY, in the
# order given, so that the same files always give the same bytes: every
# entry carries the same fixed time and the same permissions, and nothing
# of the machine that made it (no owner, no access or change times, no
# extra fields). The bytes are written to ARCHIVE.partial and renamed when
# whole.
import os
import sys
import zipfile

# The modules carry no time stamp at all; a zip entry must carry one, so
# every entry carries the first time a zip can hold.
FIXED_TIME = (1980, 1, 1, 0, 0, 0)
FILE_MODE = 0o100644  # a regular file, readable by everyone


def main(arguments):
    if len(arguments) < 3:
        sys.exit("usage: write-zip.py ARCHIVE FOLDER ENTRY...")
    archive, folder, entries = arguments[0], arguments[1], arguments[2:]
    partial = archive + ".partial"
    try:
        with zipfile.ZipFile(partial, "w") as zip_file:
            for entry in entries:
                with open(os.path.join(folder, entry), "rb") as source:
                    data = source.read()
                info = zipfile.ZipInfo(entry, date_time=FIXED_TIME)
                info.create_system = 3  # Unix, whose permissions external_attr holds
                info.external_attr = FILE_MODE << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                zip_file.writestr(info, data, compresslevel=9)
        os.replace(partial, archive)
    except OSError as error:
        if os.path.exists(partial):
            os.remove(partial)
        sys.exit(f"write-zip.py: {archive}: {error.strerror or error}")


if __name__ == "__main__":
    main(sys.argv[1:])
