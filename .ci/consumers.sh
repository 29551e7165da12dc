# Sourced by the install checks: consumers PREFIX WORK VERSION builds the
# find_package and the pkg-config consumer of tests/consumer against the
# vtseq installed under PREFIX (in WORK), runs them and checks what they
# print.
consumers() {
  local prefix=$1 work=$2 version=$3 step
  for step in find_package pkg-config; do
    cmake -DSTEP="$step" -DPREFIX="$prefix" -DWORK_DIR="$work/$step" -DVERSION="$version" \
      -DCXX="$(command -v c++)" -DBUILD_TYPE=Release -DGENERATOR=Ninja -DMAKE_PROGRAM="$(command -v ninja)" \
      -DPKG_CONFIG="$(command -v pkg-config)" -P tests/consumer/run.cmake
  done
}
