#!/bin/sh
# The component check runs this: the shell can run a program.
exec true
