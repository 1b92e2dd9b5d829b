"""Writes Quorlc.nuspec from its template: @VERSION@ becomes the version and
@RELEASE_NOTES@ the section of CHANGELOG.md (Keep a Changelog's form) whose
heading is that version, "## [VERSION] - DATE", without the heading and
the link definitions at the end of the file, as NuGet shows it beside the
package. A version without a section there is an
error: no package ships without its notes.

Usage: nuspec.py TEMPLATE VERSION CHANGELOG > Quorlc.nuspec
"""
import re
import sys
from xml.sax.saxutils import escape


# The link definitions that close the file ("[1.0.0]: https://..."), which
# belong to no section.
LINK = re.compile(r"^\[[^\]]+\]: ")


def section(changelog, version):
    heading = re.compile(r"^## \[" + re.escape(version) + r"\](\s|$)")
    lines, inside = [], False
    for line in changelog.splitlines():
        if line.startswith("## "):
            if inside:
                break
            inside = bool(heading.match(line))
        elif inside and not LINK.match(line):
            lines.append(line)
    return "\n".join(lines).strip()


def main(template, version, changelog_path):
    notes = section(open(changelog_path, encoding="utf-8").read(), version)
    if not notes:
        sys.exit(f"nuspec.py: {changelog_path} has no section \"## [{version}]\" to be the package's release notes")
    text = open(template, encoding="utf-8").read()
    sys.stdout.write(text.replace("@VERSION@", version).replace("@RELEASE_NOTES@", escape(notes)))


if __name__ == "__main__":
    main(*sys.argv[1:])
