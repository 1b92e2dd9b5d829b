"""Writes a NuGet package: a zip in the Open Packaging Conventions layout that
`nuget pack` makes, so that no NuGet client is needed to build it. At the top
the .nuspec; [Content_Types].xml naming the type of each extension;
_rels/.rels pointing at the manifest and the core properties;
package/services/metadata/core-properties/<id>.psmdcp holding those; then
the files themselves under the paths the package gives them.

Usage: pack.py OUTPUT NUSPEC PACKAGE_PATH=FILE...
"""
import sys
import xml.etree.ElementTree as ElementTree
import zipfile
from pathlib import PurePosixPath

NUSPEC_NS = "{http://schemas.microsoft.com/packaging/2013/05/nuspec.xsd}"
# A fixed time, so that the same inputs make the same package.
STAMP = (2020, 1, 1, 0, 0, 0)


def add(archive, name, data):
    entry = zipfile.ZipInfo(name, STAMP)
    entry.compress_type = zipfile.ZIP_DEFLATED
    entry.external_attr = 0o644 << 16
    archive.writestr(entry, data)


def main(output, nuspec, *files):
    manifest = open(nuspec, "rb").read()
    metadata = ElementTree.fromstring(manifest).find(NUSPEC_NS + "metadata")
    package_id = metadata.findtext(NUSPEC_NS + "id")
    version = metadata.findtext(NUSPEC_NS + "version")
    contents = [entry.split("=", 1) for entry in files]
    extensions = sorted({PurePosixPath(path).suffix.lstrip(".") for path, _ in contents} - {""})
    properties = f"package/services/metadata/core-properties/{package_id}.psmdcp"
    types = "".join(f'<Default Extension="{extension}" ContentType="application/octet" />' for extension in extensions)
    # Files without an extension, such as libquorlc.so.1's ".1", by name.
    overrides = "".join(
        f'<Override PartName="/{path}" ContentType="application/octet" />'
        for path, _ in contents
        if not PurePosixPath(path).suffix
    )

    with zipfile.ZipFile(output, "w") as archive:
        add(archive, f"{package_id}.nuspec", manifest)
        add(archive, "[Content_Types].xml",
            '<?xml version="1.0" encoding="utf-8"?>'
            '<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
            '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml" />'
            '<Default Extension="nuspec" ContentType="application/octet" />'
            '<Default Extension="psmdcp" ContentType="application/vnd.openxmlformats-package.core-properties+xml" />'
            f"{types}{overrides}</Types>")
        add(archive, "_rels/.rels",
            '<?xml version="1.0" encoding="utf-8"?>'
            '<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
            '<Relationship Type="http://schemas.microsoft.com/packaging/2010/07/manifest" '
            f'Target="/{package_id}.nuspec" Id="R1" />'
            '<Relationship Type="http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties" '
            f'Target="/{properties}" Id="R2" /></Relationships>')
        add(archive, properties,
            '<?xml version="1.0" encoding="utf-8"?>'
            '<coreProperties xmlns:dc="http://purl.org/dc/elements/1.1/" '
            'xmlns="http://schemas.openxmlformats.org/package/2006/metadata/core-properties">'
            f"<dc:creator>{metadata.findtext(NUSPEC_NS + 'authors')}</dc:creator>"
            f"<dc:description>{metadata.findtext(NUSPEC_NS + 'description')}</dc:description>"
            f"<dc:identifier>{package_id}</dc:identifier><version>{version}</version>"
            "<keywords>quorlc</keywords></coreProperties>")
        for path, file in contents:
            add(archive, path, open(file, "rb").read())


if __name__ == "__main__":
    main(*sys.argv[1:])
