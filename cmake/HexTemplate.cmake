# Writes the base16 form of one template source: two upper-case hexadecimal
# digits per byte, the form the template loader reads.
# Usage: cmake -DIN=<source> -DOUT=<target> -P HexTemplate.cmake
file(READ "${IN}" _hex HEX)
string(TOUPPER "${_hex}" _hex)
file(WRITE "${OUT}" "${_hex}")
