using System;
using System.Collections.Generic;
using System.IO;
using System.Runtime.InteropServices;
using System.Threading;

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
        // Nothing that can fail runs in a type initializer, here or in
        // NativeMethods: a failure there would reach the caller wrapped in a
        // TypeInitializationException, and every later call would get that
        // same wrapper. Instead each call loads on demand, under a lock, and
        // while nothing loads each call tries again and throws a
        // DllNotFoundException of its own.
        private static readonly object Gate = new object();
        private static IntPtr handle;

        private static bool Windows => Environment.OSVersion.Platform == PlatformID.Win32NT;

        // The function whose delegate type is T, named as T less its
        // "_function" suffix, bound once per type. Two threads that bind the
        // same function at once get equal delegates, so the cache needs no lock.
        internal static T Function<T>() where T : class
        {
            T function = Volatile.Read(ref Bound<T>.Function);
            if (function != null)
            {
                return function;
            }
            string name = typeof(T).Name;
            name = name.Substring(0, name.Length - "_function".Length);
            IntPtr library = Handle();
            IntPtr address = Windows ? GetProcAddress(library, name) : dlsym(library, name);
            if (address == IntPtr.Zero)
            {
                throw new EntryPointNotFoundException("the quorlc library has no function " + name + "; it is older than this binding");
            }
            function = Marshal.GetDelegateForFunctionPointer(address, typeof(T)) as T;
            Volatile.Write(ref Bound<T>.Function, function);
            return function;
        }

        private static class Bound<T> where T : class
        {
            internal static T Function;
        }

        private static IntPtr Handle()
        {
            lock (Gate)
            {
                if (handle == IntPtr.Zero)
                {
                    handle = Load();
                }
                return handle;
            }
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
                    failures.Add(candidate + ": no such file");
                    continue;
                }
                IntPtr found = Open(candidate, candidate, failures);
                if (found != IntPtr.Zero)
                {
                    return found;
                }
            }
            IntPtr system = Open(file, "the system's search", failures);
            if (system != IntPtr.Zero)
            {
                return system;
            }
            throw new DllNotFoundException("cannot load the quorlc library: " + string.Join("; ", failures.ToArray()));
        }

        private static string AssemblyFolder()
        {
            // Empty for an assembly loaded from bytes or bundled into one file.
            string location = typeof(NativeLibrary).Assembly.Location;
            string folder = string.IsNullOrEmpty(location) ? AppDomain.CurrentDomain.BaseDirectory : Path.GetDirectoryName(location);
            return string.IsNullOrEmpty(folder) ? null : folder;
        }

        private static IntPtr Open(string path, string place, List<string> failures)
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
                failures.Add(place + ": " + error);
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
