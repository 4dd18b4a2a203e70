# Installs the Debian packages named as arguments when any of them is missing.
# Sourced by the run and test scripts.
ensure_packages() {
    local missing=() pkg
    for pkg in "$@"; do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$pkg")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    if ! command -v apt-get >/dev/null 2>&1; then
        echo "error: these packages are missing and apt-get is not available: ${missing[*]}" >&2
        echo "       Tarvelo is built on Debian 12; install them with your package manager." >&2
        return 1
    fi
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then
            sudo=(sudo)
        else
            echo "error: these packages are missing: ${missing[*]}" >&2
            echo "       Run this script as root, or install sudo, to let it install them." >&2
            return 1
        fi
    fi
    echo "Installing: ${missing[*]}"
    if ! "${sudo[@]}" apt-get update -qq ||
       ! DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; then
        echo "error: could not install the packages: ${missing[*]}" >&2
        return 1
    fi
}

# What building the program needs.
BUILD_PACKAGES=(cmake g++ make qt6-base-dev qt6-charts-dev libqt6opengl6-dev qt6-qpa-plugins
                fonts-dejavu-core fonts-liberation2)
# What the tests and benchmarks need in addition: GoogleTest, Google Benchmark,
# and a virtual X server with a window manager for the end-to-end test.
TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev xvfb openbox xdotool x11-utils
               desktop-file-utils clang-format)
