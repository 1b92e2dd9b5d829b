# The library's version; the tests check that the two agree.
__version__ = "1.1.0"
