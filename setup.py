"""Builds the ra_riz package with the project's CMake and puts what the CMake
install of its components gives into the wheel: the extension modules, the Python
files, the type stubs and py.typed, and the shared libraries they link, found
beside them ($ORIGIN). The Qt parts come along where Qt is installed; they use
the system's Qt.

Environment: RA_RIZ_CMAKE_ARGS, more arguments for CMake's configure step;
RA_RIZ_BUILD_DIR, CMake's build folder (default build-python/cmake, kept so that
a second build is quick)."""

import os
import pathlib
import re
import shlex
import shutil
import subprocess
import sys

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext

ROOT = pathlib.Path(__file__).parent.resolve()
# Components of the CMake install that make the package (cmake/packaging.cmake).
COMPONENTS = ["runtime", "python", "qt", "python-qt", "qt5", "python-qt5"]


def version():
    text = (ROOT / "CMakeLists.txt").read_text(encoding="utf-8")
    return re.search(r"project\(ra_riz VERSION ([0-9.]+)", text).group(1)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        if self.inplace:
            # The package's place in the tree is the C++ library's own folder.
            sys.exit("ra_riz: no in-place build; pip install . builds a wheel")
        build = pathlib.Path(os.environ.get("RA_RIZ_BUILD_DIR", ROOT / "build-python" / "cmake"))
        stage = pathlib.Path(self.build_temp).resolve() / "stage"
        shutil.rmtree(stage, ignore_errors=True)
        configure = [
            "cmake", "-S", str(ROOT), "-B", str(build), "-G", "Ninja",
            "-DCMAKE_BUILD_TYPE=Release",
            f"-DPython3_EXECUTABLE={sys.executable}",
            "-DRA_RIZ_TESTS=OFF", "-DRA_RIZ_BENCH=OFF", "-DRA_RIZ_PYTHON=ON",
            # Everything in the package's folder: the libraries beside the modules.
            "-DCMAKE_INSTALL_LIBDIR=ra_riz", "-DRA_RIZ_PYTHON_INSTALL_DIR=.",
            "-DCMAKE_INSTALL_RPATH=$ORIGIN",
        ]
        configure += shlex.split(os.environ.get("RA_RIZ_CMAKE_ARGS", ""))
        subprocess.run(configure, check=True)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(build), "--target", "ra_riz_python_package",
                        "-j", jobs], check=True)
        for component in COMPONENTS:
            subprocess.run(["cmake", "--install", str(build), "--component", component,
                            "--prefix", str(stage)], check=True, stdout=subprocess.DEVNULL)
        package = pathlib.Path(self.get_ext_fullpath(ext.name)).parent
        shutil.copytree(stage / "ra_riz", package, symlinks=False, dirs_exist_ok=True)


# setuptools' own files (build/, *.egg-info) go there too, not among the sources.
(ROOT / "build-python").mkdir(exist_ok=True)

setup(
    version=version(),
    # CMake makes the whole package; setuptools only carries it into the wheel.
    packages=[],
    ext_modules=[Extension("ra_riz._ra_riz", sources=[])],
    cmdclass={"build_ext": CMakeBuild},
    options={"build": {"build_base": "build-python"},
             "egg_info": {"egg_base": "build-python"}},
    zip_safe=False,
)
