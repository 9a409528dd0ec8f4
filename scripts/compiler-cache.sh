# Sourced by the scripts that build (after they set `top`): when ccache is installed, the
# compilers run through it, with its cache kept outside the clone, so that a clone in another
# folder, CI's fresh one among them, reuses what an earlier build of the same code compiled.
# The settings are here, not in a ccache.conf the machine may lack: paths hashed relative to the
# clone's top and the working folder left out of the hash (a clone's path is in neither), the
# sloppiness GCC's precompiled headers need (ccache cannot see their macros, and they are written
# just before the files that use them), a bounded size, and the inode cache: every file hashes
# the 200 MB of its target's precompiled headers, which took a cache hit 3 s of a loaded core
# and takes 0.2 s once their hash is kept. Sets compiler_cache to the options for cmake; without
# ccache they clear a launcher an earlier run configured.
compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER= -DCMAKE_CXX_COMPILER_LAUNCHER=)
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$top"
  export CCACHE_NOHASHDIR=1
  export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
  export CCACHE_MAXSIZE="${CCACHE_MAXSIZE:-10G}"
  export CCACHE_INODECACHE=true
  compiler_cache=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
