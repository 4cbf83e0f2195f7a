#!/usr/bin/env bash
# The Python module installed as its README says: a virtual environment that sees
# Debian's packages (Pillow), `pip install --no-build-isolation` from the source tree,
# then its tests against the installed package, run from outside the tree.
# usage: python_install_test.sh PYTHON SOURCE_DIR VENV_DIR HANTEXT RUN_DIR
set -euo pipefail
python=$1 source=$2 venv=$(realpath -m "$3") hantext=$4 run=$5
rm -rf "$venv"
"$python" -m venv --system-site-packages "$venv"
# Built from a copy of the module's folder, so that the build's own files stay out of
# the source tree.
export PIP_NO_INPUT=1 PIP_DISABLE_PIP_VERSION_CHECK=1 HANBITMAP_SOURCE_DIR=$source
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$source/bindings/python" "$work/python"
rm -rf "$work/python/build" "$work/python"/*.egg-info
"$venv/bin/pip" install --no-build-isolation --no-index -q "$work/python"
cd "$work"
HAN_HANTEXT=$hantext HAN_RUN_DIR=$run PYTHONDONTWRITEBYTECODE=1 \
  "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source/bindings/python/tests"
