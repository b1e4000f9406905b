#!/usr/bin/env python3
"""Checks that every layer of src/ includes only the layers below it, and that
only the backends (src/platform/*/win32, src/platform/*/native) include a
Windows or POSIX system header. Prints every offending include as
FILE:LINE: message and exits with 1 when there is one.

    tests/layers/check-layers.py [SRC_DIR]   (default: src/ of this checkout)
"""
import os
import re
import sys

# The layers, most specific first, and the layers each may include.
LAYERS = ["platform/services", "platform/ui", "archive", "setup", "uninstall", "install", "gui", "app/qzunzip",
          "app/qzsetup", "app/cleanrun"]
ALLOWED = {
    "platform/services": {"platform/services"},
    "platform/ui": {"platform/services", "platform/ui"},
    "archive": {"archive", "platform/services"},
    "setup": {"setup", "platform/services"},
    "uninstall": {"uninstall", "setup", "platform/services"},
    "install": {"install", "uninstall", "setup", "archive", "platform/services"},
    "gui": set(LAYERS) - {"app/qzunzip", "app/qzsetup", "app/cleanrun"},
    "app/qzunzip": {"archive", "platform/services", "app/qzunzip"},
    "app/qzsetup": set(LAYERS) - {"app/qzunzip", "app/cleanrun"},
    "app/cleanrun": {"uninstall", "setup", "platform/ui", "platform/services", "app/cleanrun"},
}

# System headers of Windows and of POSIX that only the backends may include
# (compared in lower case; any <sys/...>, <arpa/...>, <netinet/...> too).
SYSTEM_HEADERS = {
    # Windows
    "windows.h", "winbase.h", "windef.h", "winnt.h", "winuser.h", "wingdi.h", "winreg.h", "winerror.h",
    "winnls.h", "winver.h", "winternl.h", "shlobj.h", "shlobj_core.h", "shobjidl.h", "shellapi.h",
    "shlwapi.h", "objbase.h", "objidl.h", "ole2.h", "oleauto.h", "olectl.h", "commctrl.h", "commdlg.h",
    "richedit.h", "uxtheme.h", "mmsystem.h", "tchar.h", "io.h", "direct.h", "process.h", "share.h",
    # POSIX
    "unistd.h", "fcntl.h", "dirent.h", "pthread.h", "dlfcn.h", "pwd.h", "grp.h", "termios.h", "poll.h",
    "spawn.h", "utime.h", "langinfo.h", "iconv.h", "glob.h", "fnmatch.h", "netdb.h", "sched.h",
    "semaphore.h", "syslog.h", "strings.h",
}
SYSTEM_PREFIXES = ("sys/", "arpa/", "netinet/")
BACKEND = re.compile(r"^platform/[^/]+/(win32|native)(/|$)")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".c", ".inc", ".rc")


def layer_of(relative):
    """The layer of a path relative to src/, or None."""
    for layer in LAYERS:
        if relative == layer or relative.startswith(layer + "/"):
            return layer
    return None


def resolve(src, including, name):
    """The path relative to src/ that a quoted include names: beside the
    including file first, as the compiler looks, then below src/."""
    for base in (os.path.dirname(os.path.join(src, including)), src):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(candidate):
            relative = os.path.relpath(candidate, src).replace(os.sep, "/")
            return None if relative.startswith("../") else relative
    return None


def check(src):
    problems = []
    for directory, _, files in os.walk(src):
        for file_name in sorted(files):
            if not file_name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, file_name)
            relative = os.path.relpath(path, src).replace(os.sep, "/")
            layer = layer_of(relative)
            backend = BACKEND.match(relative) is not None
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    kind, name = match.groups()
                    where = f"src/{relative}:{number}"
                    if kind == "<":
                        header = name.lower()
                        if not backend and (header in SYSTEM_HEADERS or header.startswith(SYSTEM_PREFIXES)):
                            problems.append(f"{where}: system header <{name}> outside the platform backends")
                        continue
                    target = resolve(src, relative, name)
                    if target is None or layer is None:
                        continue
                    target_layer = layer_of(target)
                    if target_layer is not None and target_layer not in ALLOWED[layer]:
                        problems.append(f'{where}: {layer} includes "{name}" of {target_layer}')
    return sorted(problems)


def main():
    src = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "src")
    src = os.path.abspath(src)
    if not os.path.isdir(src):
        print(f"no source folder {src}", file=sys.stderr)
        return 2
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} include(s) against the layering", file=sys.stderr)
        return 1
    print("every include keeps to the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
