# Plain setuptools without a pyproject.toml, so that `pip install` builds it
# with the setuptools already installed, offline, instead of fetching one.
from setuptools import setup

setup()
