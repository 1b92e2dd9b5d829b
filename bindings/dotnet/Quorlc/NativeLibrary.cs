using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;

namespace Quorlc
{
    // Loads the quorlc library once, by full path, and binds its functions.
    // First the library that the NuGet package carries for this process,
    // runtimes/<rid>/native/ beside this assembly (or, as a build that copies
    // native assets flat leaves it, beside the assembly itself); then the
    // system's search by the library's runtime name: libquorlc.so.1 (the
    // dynamic linker's path, LD_LIBRARY_PATH) or quorlc.dll (the DLL search
    // order). The same on Mono, .NET Framework and .NET.
    internal static class NativeLibrary
    {
        private static readonly bool Windows = Environment.OSVersion.Platform == PlatformID.Win32NT;
        // Loaded by the first call, from NativeMethods' type initializer, which
        // the runtime runs once: a library that cannot be loaded then surfaces
        // as its DllNotFoundException, wrapped only in that initializer's
        // TypeInitializationException.
        private static IntPtr handle;

        internal static T Function<T>(string name) where T : class
        {
            if (handle == IntPtr.Zero)
            {
                handle = Load();
            }
            IntPtr address = Windows ? GetProcAddress(handle, name) : dlsym(handle, name);
            if (address == IntPtr.Zero)
            {
                throw new EntryPointNotFoundException("the quorlc library has no function " + name + "; it is older than this binding");
            }
            return Marshal.GetDelegateForFunctionPointer(address, typeof(T)) as T;
        }

        private static IntPtr Load()
        {
            string file = Windows ? "quorlc.dll" : "libquorlc.so.1";
            string rid = (Windows ? "win-" : "linux-") + (Environment.Is64BitProcess ? "x64" : "x86");
            var candidates = new List<string>();
            string here = AssemblyFolder();
            if (here != null)
            {
                candidates.Add(Path.Combine(here, "runtimes", rid, "native", file));
                candidates.Add(Path.Combine(here, file));
            }
            var failures = new List<string>();
            foreach (string candidate in candidates)
            {
                if (!File.Exists(candidate))
                {
                    continue;
                }
                IntPtr handle = Open(candidate, failures);
                if (handle != IntPtr.Zero)
                {
                    return handle;
                }
            }
            IntPtr system = Open(file, failures);
            if (system != IntPtr.Zero)
            {
                return system;
            }
            throw new DllNotFoundException("cannot load the quorlc library: " + string.Join("; ", failures.ToArray()) +
                " (looked in " + (here ?? "no folder") + " and runtimes/" + rid + "/native/ there, then the system's search)");
        }

        private static string AssemblyFolder()
        {
            // Empty for an assembly loaded from bytes or bundled into one file.
            string location = typeof(NativeLibrary).Assembly.Location;
            string folder = string.IsNullOrEmpty(location) ? AppDomain.CurrentDomain.BaseDirectory : Path.GetDirectoryName(location);
            return string.IsNullOrEmpty(folder) ? null : folder;
        }

        private static IntPtr Open(string path, List<string> failures)
        {
            IntPtr handle;
            string error;
            if (Windows)
            {
                // The altered search path: the DLL's own folder is searched
                // for what it imports.
                handle = LoadLibraryExW(path, IntPtr.Zero, Path.IsPathRooted(path) ? LoadWithAlteredSearchPath : 0);
                error = "error " + Marshal.GetLastWin32Error();
            }
            else
            {
                handle = dlopen(path, RtldNow);
                error = handle == IntPtr.Zero ? Marshal.PtrToStringAnsi(dlerror()) : null;
            }
            if (handle == IntPtr.Zero)
            {
                failures.Add(path + ": " + error);
            }
            return handle;
        }

        private const uint LoadWithAlteredSearchPath = 0x8;
        private const int RtldNow = 2;

        [DllImport("kernel32", CharSet = CharSet.Unicode, SetLastError = true)]
        private static extern IntPtr LoadLibraryExW(string path, IntPtr file, uint flags);
        [DllImport("kernel32", CharSet = CharSet.Ansi, BestFitMapping = false)]
        private static extern IntPtr GetProcAddress(IntPtr module, string name);
        // libdl.so.2: glibc has it on every version, since 2.34 as a name
        // for what libc itself holds.
        [DllImport("libdl.so.2")]
        private static extern IntPtr dlopen(string path, int flags);
        [DllImport("libdl.so.2")]
        private static extern IntPtr dlsym(IntPtr handle, string name);
        [DllImport("libdl.so.2")]
        private static extern IntPtr dlerror();
    }
}
