#!/usr/bin/env bash
# Builds the Debian package from build/, unpacks it into a scratch root and runs the programs as
# installed there: the package holds what an installation needs, and its command line starts.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v dpkg-shlibdeps >/dev/null || { echo "dpkg-shlibdeps is missing (dpkg-dev)" >&2; exit 1; }

cmake --build build -j2 --target qv-protocol-tool qv-protocol desktop_files
rm -f build/qv-protocol-tool_*.deb
(cd build && cpack -G DEB >/dev/null)
package=$(ls build/qv-protocol-tool_*.deb)

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$package" "$root"

fail() { echo "package: $*" >&2; exit 1; }
for file in usr/bin/qv-protocol usr/bin/qv-protocol-tool \
            usr/share/applications/qv-protocol-tool.desktop \
            usr/share/icons/hicolor/48x48/apps/qv-protocol-tool.png \
            usr/share/icons/hicolor/256x256/apps/qv-protocol-tool.png \
            usr/share/man/man1/qv-protocol.1 \
            usr/share/bash-completion/completions/qv-protocol; do
  [[ -f "$root/$file" ]] || fail "$file is missing"
done
depends=$(dpkg-deb -f "$package" Depends)
[[ "$depends" == *libexpat1* && "$depends" == *libqt6widgets6* ]] \
  || fail "the dependencies were not computed: $depends"
version=$("$root/usr/bin/qv-protocol" --version)
[[ "$version" == "qv-protocol "* ]] || fail "the installed qv-protocol answered: $version"
echo "package: $(basename "$package") installs and runs ($version)"
echo "package: Depends: $depends"
