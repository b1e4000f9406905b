#!/usr/bin/env python3
"""Checks the winget manifest deploy/winget/*.yaml of the repository.

The manifest must name the package and its version, install the setup program
from a ZIP package as a nested exe installer, pass the unattended switches of
qzsetup, and map every non-zero exit code of src/setup/ExitCodes.h, which the
README's exit-code table lists as well. Reads the subset of YAML the manifest
uses (mappings, lists of mappings, scalars), without a YAML library.

    check-winget-manifest.py SOURCE_DIR
"""
import pathlib
import re
import sys

REQUIRED_TOP = ["PackageIdentifier", "PackageVersion", "PackageLocale", "Publisher", "PackageName", "License",
                "ShortDescription", "ManifestType", "ManifestVersion"]
# What each exit code means to winget (its ReturnResponse values).
EXPECTED_RESPONSES = {1: "invalidParameter", 2: "cancelledByUser", 3: "missingDependency", 4: "contactSupport",
                      5: "rebootRequiredForInstall", 6: "contactSupport"}


def parse(text):
    """Nested dicts and lists of the manifest's YAML subset."""
    root = {}
    stack = [(-1, root)]  # (indent, container)
    pending = None  # (indent, dict, key) of a key whose value is a block below it
    for number, raw in enumerate(text.splitlines(), 1):
        line = raw.split(" #", 1)[0].rstrip() if not raw.lstrip().startswith("#") else ""
        if not line.strip():
            continue
        indent = len(line) - len(line.lstrip(" "))
        body = line.strip()
        if pending is not None:
            p_indent, p_dict, p_key = pending
            if indent > p_indent:
                p_dict[p_key] = [] if body.startswith("- ") else {}
                stack.append((p_indent, p_dict[p_key]))
            else:
                p_dict[p_key] = ""
            pending = None
        while stack and indent <= stack[-1][0]:
            stack.pop()
        container = stack[-1][1]
        if body.startswith("- "):
            if not isinstance(container, list):
                sys.exit(f"line {number}: a list item where a mapping is expected")
            if ":" not in body:
                container.append(body[2:].strip().strip('"'))
                continue
            item = {}
            container.append(item)
            stack.append((indent, item))
            body = body[2:]
            indent += 2
            container = item
            stack[-1] = (indent - 1, item)
        key, sep, value = body.partition(":")
        if not sep or not isinstance(container, dict):
            sys.exit(f"line {number}: not a key of a mapping: {raw}")
        value = value.strip()
        if value:
            quoted = len(value) >= 2 and value[0] == value[-1] == '"'
            container[key.strip()] = value[1:-1] if quoted else value
        else:
            pending = (indent, container, key.strip())
    return root


def exit_codes(header):
    return {name: int(value) for name, value in re.findall(r"\b(ec\w+)\s*=\s*(\d+)", header)}


def main():
    source = pathlib.Path(sys.argv[1])
    manifests = sorted((source / "deploy" / "winget").glob("*.yaml"))
    if len(manifests) != 1:
        sys.exit(f"expected one winget manifest in deploy/winget, found {len(manifests)}")
    manifest = parse(manifests[0].read_text(encoding="utf-8"))
    problems = []

    def need(condition, message):
        if not condition:
            problems.append(message)

    for key in REQUIRED_TOP:
        need(manifest.get(key), f"{key} is missing")
    need(manifest.get("ManifestType") == "singleton", "ManifestType is not singleton")
    need(manifest.get("PackageName") == "QZ for OpenMP", "PackageName is not \"QZ for OpenMP\"")
    need(re.fullmatch(r"[^.\s]+(\.[^.\s]+)+", manifest.get("PackageIdentifier", "")), "PackageIdentifier is not Publisher.Name")

    installers = manifest.get("Installers") or []
    need(len(installers) == 1, "expected one installer")
    installer = installers[0] if installers else {}
    need(installer.get("InstallerType") == "zip", "InstallerType is not zip (the data archive goes beside the program)")
    need(installer.get("NestedInstallerType") == "exe", "NestedInstallerType is not exe")
    nested = installer.get("NestedInstallerFiles") or [{}]
    need(nested[0].get("RelativeFilePath") == "qzsetup.exe", "the nested installer is not qzsetup.exe")
    need(re.fullmatch(r"https://\S+", installer.get("InstallerUrl", "")), "InstallerUrl is not an https address")
    need(re.fullmatch(r"[0-9A-Fa-f]{64}", installer.get("InstallerSha256", "")), "InstallerSha256 is not 64 hex digits")
    need(installer.get("Scope") == "machine", "Scope is not machine")

    switches = installer.get("InstallerSwitches") or {}
    silent = switches.get("Silent", "").split()
    with_progress = switches.get("SilentWithProgress", "").split()
    need("/VERYSILENT" in silent and "/SUPPRESSMSGBOXES" in silent, "Silent lacks /VERYSILENT /SUPPRESSMSGBOXES")
    need("/SILENT" in with_progress and "/SUPPRESSMSGBOXES" in with_progress,
         "SilentWithProgress lacks /SILENT /SUPPRESSMSGBOXES")
    need(switches.get("InstallLocation") == '/DIR="<INSTALLPATH>"', "InstallLocation is not /DIR=\"<INSTALLPATH>\"")
    need(switches.get("Log") == '/LOG="<LOGPATH>"', "Log is not /LOG=\"<LOGPATH>\"")

    codes = exit_codes((source / "src" / "setup" / "ExitCodes.h").read_text(encoding="utf-8"))
    need(codes.get("ecInstalled") == 0, "ecInstalled is not 0 in ExitCodes.h")
    mapped = {int(entry.get("InstallerReturnCode", "-1")): entry.get("ReturnResponse")
              for entry in installer.get("ExpectedReturnCodes") or []}
    need(set(mapped) == {c for c in codes.values() if c != 0},
         f"ExpectedReturnCodes {sorted(mapped)} do not cover the exit codes {sorted(codes.values())} but 0")
    for code, response in EXPECTED_RESPONSES.items():
        need(mapped.get(code) == response, f"exit code {code} maps to {mapped.get(code)}, not {response}")

    readme = (source / "README.md").read_text(encoding="utf-8")
    for code in codes.values():
        need(re.search(rf"^\| {code} \|", readme, re.M), f"the README's exit-code table lacks {code}")

    for problem in problems:
        print(f"{manifests[0].name}: {problem}")
    if problems:
        sys.exit(1)
    print(f"{manifests[0].name}: {len(mapped)} exit codes mapped, switches and installer as expected")


if __name__ == "__main__":
    main()
