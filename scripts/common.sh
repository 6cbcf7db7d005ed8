# What scripts/test, scripts/demo and scripts/bench share. Sourcing it moves to the project's root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

# Debian 12 packages, by what they are needed for.
build_packages=(g++ cmake ninja-build ccache googletest unixodbc-dev)
sqlite_packages=(libsqliteodbc)
mariadb_packages=(mariadb-server-core mariadb-client-core odbc-mariadb)
postgresql_packages=(postgresql odbc-postgresql)
instruction_packages=(valgrind)
windows_packages=(g++-mingw-w64-x86-64-posix wine wine64 odbcinst)

step() {
    printf '\n== %s\n' "$*"
}

# Installs those of the given packages that are missing.
install_packages() {
    local package missing=()
    for package in "$@"; do
        [[ $(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] ||
            missing+=("$package")
    done
    ((${#missing[@]} > 0)) || return 0

    step "Installing ${missing[*]}"
    local apt=(env DEBIAN_FRONTEND=noninteractive apt-get -qq -o Dpkg::Use-Pty=0)
    ((EUID == 0)) || apt=(sudo "${apt[@]}")
    "${apt[@]}" update
    "${apt[@]}" install --yes --no-install-recommends "${missing[@]}" >/dev/null
}

# Builds the given targets of a preset, or all of them. Only a build that fails prints its output.
build() {
    local preset=$1 log=build/$1.log
    shift
    step "Building $preset"
    mkdir -p build
    if ! { cmake --preset "$preset" && cmake --build --preset "$preset" --target "${@:-all}"; } >"$log" 2>&1; then
        cat "$log" >&2
        return 1
    fi
}
