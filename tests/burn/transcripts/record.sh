#!/bin/sh
# Records what Debian's flashrom 1.3.0 says, and its exit status, on emulated chips and absent
# programmers: the words the burner reads, and the answers of the stand-in flashrom.exe that the
# Windows tests run under wine, where no flashrom runs. Each file's first line is "exit=N", the
# rest flashrom's standard output and error together. Run from this folder; touches no hardware
# (the USB programmers named are expected to be absent).
set -u
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
record() {
  name=$1
  shift
  out=$(timeout 60 flashrom "$@" 2>&1)
  status=$?
  # The kernel's name and the temporary folder differ from machine to machine.
  printf 'exit=%s\n%s\n' "$status" "$out" |
    sed -e "s|on Linux [^ ]* (|on Linux 6.1.0 (|" -e "s|$work|/tmp/chip|g" >"$name.txt"
}
head -c 4194304 /dev/urandom >"$work/image4.bin"
head -c 16777216 /dev/urandom >"$work/image16.bin"
record version --version
record help --help
record probe_variable_4k -p dummy:emulate=VARIABLE_SIZE,size=4096
record detect_w25q128 -p dummy:emulate=W25Q128FV,image="$work/c16.bin"
record detect_several -p dummy:emulate=MX25L6436,image="$work/c8.bin"
record write_sst25vf032b -p dummy:emulate=SST25VF032B,image="$work/c4.bin" -c SST25VF032B -V -n \
  -w "$work/image4.bin"
record read_sst25vf032b -p dummy:emulate=SST25VF032B,image="$work/c4.bin" -c SST25VF032B \
  -r "$work/read4.bin"
record write_protected -p dummy:emulate=W25Q128FV,hwwp=yes,spi_status=0x9c,image="$work/wp.bin" \
  -c W25Q128.V -V -n -w "$work/image16.bin"
record no_chip -p dummy
record unknown_chip -p dummy:emulate=W25Q128FV -c NOSUCH
record unknown_programmer -p nosuchprogrammer
record ch341a_absent -p ch341a_spi
record ft2232_absent -p ft2232_spi:type=2232H
record serprog_absent -p serprog:dev=/dev/ttyNOSUCH:115200
