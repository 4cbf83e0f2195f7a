"""Builds the module with the project's own CMake build (the target `python`, which
makes the pybind11 extension and the fonts into <build>/python/hanbitmap) and puts
that folder into the wheel. Needs cmake, a C++17 compiler, Python's headers, pybind11
and what the project's data files are made from (GNU Unifont), all from Debian."""
import os
import pathlib
import re
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

HERE = pathlib.Path(__file__).resolve().parent
# The project's top folder: this folder's grandparent, or where HANBITMAP_SOURCE_DIR
# says (a copy of this folder built elsewhere).
SOURCE = pathlib.Path(os.environ.get("HANBITMAP_SOURCE_DIR", HERE.parent.parent)).resolve()


def version():
    header = (SOURCE / "hanbitmap.h").read_text(encoding="utf-8")
    return re.search(r'#define HANBITMAP_VERSION "([^"]+)"', header).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        build = pathlib.Path(self.build_temp).resolve() / "cmake"
        options = [
            "-DCMAKE_BUILD_TYPE=Release", f"-DPython3_EXECUTABLE={sys.executable}",
            "-DHAN_PYTHON=ON", "-DHAN_TESTS=OFF", "-DHAN_BENCH=OFF", "-DHAN_DEMO=OFF",
            "-DHAN_CLI=OFF", "-DHAN_WEB=OFF", "-DHAN_INSTALL=OFF", "-DHAN_CORE_EXAMPLES=OFF",
            "-DHAN_WERROR=OFF",
        ]
        try:
            import pybind11
            options.append(f"-Dpybind11_DIR={pybind11.get_cmake_dir()}")
        except ImportError:
            pass  # pybind11-dev's CMake files are found where Debian puts them
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(min(os.cpu_count() or 1, 6)))
        subprocess.run(["cmake", "-S", str(SOURCE), "-B", str(build), *options], check=True)
        subprocess.run(["cmake", "--build", str(build), "--target", "python", "-j", jobs], check=True)
        built = build / "python" / "hanbitmap"
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy2(next(built.glob("_hanbitmap*.so")), target)
        shutil.copytree(built / "data", target.parent / "data", dirs_exist_ok=True)


setup(
    version=version(),
    packages=["hanbitmap"],
    package_data={"hanbitmap": ["py.typed"]},
    ext_modules=[Extension("hanbitmap._hanbitmap", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    zip_safe=False,
)
