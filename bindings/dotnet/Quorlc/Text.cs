using System;
using System.Runtime.InteropServices;
using System.Text;

namespace Quorlc
{
    // Texts and bytes across the C interface: UTF-8 in, read by pointer and
    // length out, with U+FFFD for a byte that is not UTF-8.
    internal static class Text
    {
        // `text` zero-terminated for C, refused when it holds a NUL, at which
        // C would end it early: a path would name another file, a role
        // another. `argument` is the caller's name for it.
        internal static byte[] ToNative(string text, string argument)
        {
            if (text == null) throw new ArgumentNullException(argument);
            if (text.IndexOf('\0') >= 0) throw new ArgumentException(argument + " contains a NUL character", argument);
            var bytes = new byte[Encoding.UTF8.GetByteCount(text) + 1];
            Encoding.UTF8.GetBytes(text, 0, text.Length, bytes, 0);
            return bytes;
        }

        internal static T NotNull<T>(T value, string argument) where T : class =>
            value ?? throw new ArgumentNullException(argument);

        internal static byte[] Bytes(IntPtr pointer, UIntPtr length)
        {
            var bytes = new byte[checked((int)length.ToUInt64())];
            if (bytes.Length > 0) Marshal.Copy(pointer, bytes, 0, bytes.Length);
            return bytes;
        }

        internal static string FromNative(IntPtr pointer, UIntPtr length) => Encoding.UTF8.GetString(Bytes(pointer, length));

        internal static string FromNative(IntPtr pointer)
        {
            if (pointer == IntPtr.Zero) return "";
            int length = 0;
            while (Marshal.ReadByte(pointer, length) != 0) ++length;
            return FromNative(pointer, (UIntPtr)length);
        }

        internal delegate int OwnedCall(out IntPtr pointer, out UIntPtr length);

        // Calls a function on `script` that hands out memory the caller frees.
        internal static byte[] Owned(ScriptHandle script, OwnedCall call)
        {
            int status = call(out IntPtr pointer, out UIntPtr length);
            try
            {
                Failure.Check(status, script);
                return Bytes(pointer, length);
            }
            finally
            {
                NativeMethods.quorlc_free(pointer);
            }
        }
    }
}
