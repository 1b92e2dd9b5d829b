"""Opens a script, gives it the role of the AI harvester and saves it under
another name, through the installed quorlc package; prints the library it
loaded. Usage: reroll.py SCRIPT SAVED"""
import sys

import quorlc
from quorlc import _library

script = quorlc.open(sys.argv[1])
script.set_role("AI harvester")
script.save(sys.argv[2])
print("  library:", _library.library()._name)
