#!/usr/bin/env python3
"""Runs moc through a cache shared by the build folders of one checkout.

The plain and the sanitizer build moc the same headers with the same options: only the build folder and the
compiler's predefined macros differ, and these leave moc's output for this project unchanged. So the second
build copies what the first one wrote instead of parsing the Qt headers again (about a second per header).

moc follows every #include it can find. The compiler's own include folders (the C++ library, the system's
headers) teach it nothing about this project's classes and were two thirds of its time: they are left out of
its search path.

An entry is found by moc's options (the build folder's own path taken out), the input's place relative to the
output and the input's content; it is used only while every file moc read for it is unchanged (the content of
the project's files, the size and time of the system's), as the dependency file moc wrote lists them.

Usage: moc-cache.py BUILD_ROOT CACHE_DIR MOC SKIPPED_INCLUDES [moc arguments...]
  SKIPPED_INCLUDES: the compiler's implicit include folders, separated by ";".
"""
import hashlib
import json
import os
import random
import subprocess
import sys
import tempfile
import time

PREDEFS = "moc_predefs.h"  # the automatic step's and the test programs' "pallora_moc_predefs.h"
MAX_AGE_DAYS = 14


def read_arguments(args):
    """Expands @file arguments (one argument per line), as moc does."""
    out = []
    for arg in args:
        if arg.startswith("@") and os.path.isfile(arg[1:]):
            with open(arg[1:], encoding="utf-8") as f:
                out.extend(line.rstrip("\r\n") for line in f if line.rstrip("\r\n"))
        else:
            out.append(arg)
    return out


def without_includes(args, skipped):
    """args without the -I options that name one of the skipped folders."""
    out, i = [], 0
    while i < len(args):
        arg = args[i]
        if arg == "-I" and i + 1 < len(args) and os.path.normpath(args[i + 1]) in skipped:
            i += 2
            continue
        if arg.startswith("-I") and len(arg) > 2 and os.path.normpath(arg[2:]) in skipped:
            i += 1
            continue
        out.append(arg)
        i += 1
    return out


def parse(args):
    """The output, dependency file request and input of a moc call; None where absent."""
    output = dep_path = None
    wants_deps = False
    inputs = []
    takes_value = {"-o", "-I", "-F", "-D", "-U", "-M", "-f", "-b", "-p", "--include", "--dep-file-path",
                   "--dep-file-rule-name", "--compiler-flavor"}
    i = 0
    while i < len(args):
        arg = args[i]
        if arg == "-o" and i + 1 < len(args):
            output = args[i + 1]
        elif arg.startswith("-o") and len(arg) > 2:
            output = arg[2:]
        elif arg == "--output-dep-file":
            wants_deps = True
        elif arg == "--dep-file-path" and i + 1 < len(args):
            dep_path = args[i + 1]
        elif arg == "--dep-file-rule-name":
            return None  # not used by this build; keep the plain path for it
        if arg in takes_value:
            i += 2
            continue
        if not arg.startswith("-"):
            inputs.append(arg)
        i += 1
    if not output or len(inputs) != 1:
        return None
    if wants_deps and not dep_path:
        dep_path = output + ".d"
    return output, wants_deps, dep_path, inputs[0]


def dependencies(dep_file):
    """The files a make-style dependency file lists after its rule."""
    with open(dep_file, encoding="utf-8") as f:
        text = f.read().replace("\\\r\n", " ").replace("\\\n", " ")
    names, current, i = [], "", 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text) and text[i + 1] in " #":
            current += text[i + 1]
            i += 2
            continue
        if c.isspace():
            if current:
                names.append(current)
            current = ""
        else:
            current += c
        i += 1
    if current:
        names.append(current)
    # The rule ends at the first name that ends with a colon.
    for k, name in enumerate(names):
        if name.endswith(":"):
            return names[k + 1:]
    return []


def fingerprint(path, roots):
    """Content for the project's files, size and time for the system's; None if it is gone."""
    try:
        if any(path.startswith(root) for root in roots):
            with open(path, "rb") as f:
                return hashlib.sha256(f.read()).hexdigest()
        st = os.stat(path)
        return "%d:%d" % (st.st_size, st.st_mtime_ns)
    except OSError:
        return None


def write_atomically(path, data):
    folder = os.path.dirname(path) or "."
    os.makedirs(folder, exist_ok=True)
    fd, temp = tempfile.mkstemp(dir=folder, prefix=".moc-cache-")
    try:
        with os.fdopen(fd, "wb") as f:
            f.write(data)
        os.replace(temp, path)
    except BaseException:
        try:
            os.unlink(temp)
        except OSError:
            pass
        raise


def prune(cache_dir):
    limit = time.time() - MAX_AGE_DAYS * 86400
    for folder, _, files in os.walk(cache_dir):
        for name in files:
            path = os.path.join(folder, name)
            try:
                if os.stat(path).st_mtime < limit:
                    os.unlink(path)
            except OSError:
                pass


def main():
    build_root, cache_dir, moc, skipped = sys.argv[1:5]
    skipped = {os.path.normpath(folder) for folder in skipped.split(";") if folder}
    build_root = os.path.realpath(build_root)
    source_root = os.path.dirname(os.path.dirname(os.path.realpath(__file__)))
    args = without_includes(read_arguments(sys.argv[5:]), skipped)
    call = parse(args)
    if call is None:
        os.execv(moc, [moc] + args)
    output, wants_deps, dep_path, source = call

    def normal(text):
        return text.replace(build_root, "<build>")

    def local(text):
        return text.replace("<build>", build_root)

    moc_stat = os.stat(moc)
    key_parts = [moc, str(moc_stat.st_size), str(moc_stat.st_mtime_ns), str(wants_deps),
                 os.path.relpath(os.path.realpath(source), os.path.dirname(os.path.realpath(output))),
                 normal(os.path.realpath(output))]
    skip = False
    for arg in args:
        if skip:
            skip = False
            continue
        if arg in ("-o", "--dep-file-path"):
            skip = True
            continue
        if arg.startswith("-o") and len(arg) > 2:
            continue
        key_parts.append(normal(arg))
    try:
        with open(source, "rb") as f:
            key_parts.append(hashlib.sha256(f.read()).hexdigest())
    except OSError:
        os.execv(moc, [moc] + args)
    key = hashlib.sha256("\0".join(key_parts).encode("utf-8")).hexdigest()
    entry = os.path.join(cache_dir, key[:2], key)
    roots = (source_root + os.sep, build_root + os.sep)

    try:
        with open(entry + ".json", encoding="utf-8") as f:
            manifest = json.load(f)
        if all(fingerprint(local(path), roots) == print_ for path, print_ in manifest["inputs"]):
            with open(entry + ".out", "rb") as f:
                produced = f.read()
            write_atomically(output, produced)
            if wants_deps:
                write_atomically(dep_path, local(manifest["deps"]).encode("utf-8"))
            os.utime(entry + ".json")
            return 0
    except (OSError, ValueError, KeyError, TypeError):
        pass

    # Not cached: moc writes the dependency file in any case, so the entry knows what it read.
    run_args = list(args)
    own_deps = None
    if not wants_deps:
        own_deps = tempfile.NamedTemporaryFile(prefix="moc-deps-", suffix=".d", delete=False).name
        run_args += ["--output-dep-file", "--dep-file-path", own_deps]
    status = subprocess.call([moc] + run_args)
    try:
        if status != 0:
            return status
        deps_file = dep_path if wants_deps else own_deps
        files = [os.path.realpath(p) for p in dependencies(deps_file)]
        inputs = []
        for path in files:
            if os.path.basename(path).endswith(PREDEFS) and path.startswith(build_root + os.sep):
                continue  # the compiler's macros: the same output for both compilers here
            print_ = fingerprint(path, roots)
            if print_ is None:
                return 0
            inputs.append([normal(path), print_])
        with open(output, "rb") as f:
            produced = f.read()
        with open(deps_file, encoding="utf-8") as f:
            deps_text = normal(f.read())
        write_atomically(entry + ".out", produced)
        write_atomically(entry + ".json", json.dumps({"inputs": inputs, "deps": deps_text}).encode("utf-8"))
        if random.random() < 0.005:
            prune(cache_dir)
    except OSError:
        pass  # the cache is only an aid: moc's own result stands
    finally:
        if own_deps:
            try:
                os.unlink(own_deps)
            except OSError:
                pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
