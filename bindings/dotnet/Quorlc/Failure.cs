using System;
using System.IO;

namespace Quorlc
{
    // A failed call, or a file that could not be read at all, as the exception
    // that C# callers already catch: for a file, what File.Open throws for the
    // same cause; chosen by the library's cause, never by its message.
    internal static class Failure
    {
        // HResults of the Windows errors that File.Open's IOException carries.
        private const int WriteProtect = unchecked((int)0x80070013);
        private const int SharingViolation = unchecked((int)0x80070020);
        private const int DiskFull = unchecked((int)0x80070070);

        // Throws for a status other than 0, from the last error of this thread.
        // `target` is the file a save wrote; `script`'s own path, read after the
        // error (which any successful call empties), is that of every other
        // failure.
        internal static void Check(int status, ScriptHandle script = null, string target = null)
        {
            if (status == 0) return;
            var cause = (Cause)NativeMethods.quorlc_last_cause();
            string message = Text.FromNative(NativeMethods.quorlc_last_error());
            string path = script == null ? null : PathOf(script);
            throw For(cause, message, IsFileCause(cause) ? target ?? path : path, status);
        }

        internal static string PathOf(ScriptHandle script) => Text.FromNative(NativeMethods.quorlc_path(script, out UIntPtr length), length);

        internal static bool IsFileCause(Cause cause) => cause > Cause.None && (int)cause < 100;

        internal static Exception For(Cause cause, string message, string path, int status)
        {
            switch (cause)
            {
                case Cause.NoSuchFile:
                    return FolderMissing(path) ? new DirectoryNotFoundException(message) : (Exception)new FileNotFoundException(message, path);
                case Cause.IsFolder:
                case Cause.NoPermission:
                case Cause.ReadOnlyFile:
                    return new UnauthorizedAccessException(message);
                case Cause.NameTooLong:
                    return new PathTooLongException(message);
                case Cause.ReadOnlyFileSystem:
                    return new IOException(message, WriteProtect);
                case Cause.NoSpace:
                    return new IOException(message, DiskFull);
                case Cause.InUse:
                    return new IOException(message, SharingViolation);
                case Cause.NotAScript:
                    return new InvalidDataException(message, new NotAScriptException(status, message, path));
                case Cause.NoBody:
                case Cause.BodyDamaged:
                    return new InvalidDataException(message, new DamagedScriptException(status, message, cause, path));
            }
            return IsFileCause(cause) ? new IOException(message) : (Exception)new QuorlcException(status, message, cause);
        }

        internal static string CodeOf(Cause cause) => Text.FromNative(NativeMethods.quorlc_cause_code((int)cause));

        // The library has one cause for a missing file and a missing folder on
        // its path; File.Open tells them apart by looking at the folder, and so
        // does this.
        private static bool FolderMissing(string path)
        {
            try
            {
                string folder = System.IO.Path.GetDirectoryName(path);
                return !string.IsNullOrEmpty(folder) && !Directory.Exists(folder);
            }
            catch (Exception error) when (error is ArgumentException || error is NotSupportedException || error is PathTooLongException)
            {
                return false;
            }
        }
    }
}
