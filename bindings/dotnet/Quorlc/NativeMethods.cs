using System;
using System.Runtime.InteropServices;

namespace Quorlc
{
    // The C interface, cdecl on every platform. Texts go in as NUL-terminated
    // UTF-8 byte arrays and come back as pointers that are read by hand: a
    // returned const char* declared as string would be freed by the marshaller.
    internal static class NativeMethods
    {
        internal const string Library = "quorlc";

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_version();
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_last_error();
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_open(byte[] path, out ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_open_bytes(byte[] path, byte[] bytes, UIntPtr size, out ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void quorlc_close(IntPtr script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern void quorlc_free(IntPtr memory);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_load_state_of(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_load_failure(ScriptHandle script, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_path(ScriptHandle script, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern uint quorlc_magic_flags(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_name(ScriptHandle script, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern uint quorlc_type(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_type_name(ScriptHandle script, out UIntPtr length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_id(ScriptHandle script, [Out] byte[] id);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_id_text(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_id_hex(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern UIntPtr quorlc_known_id_count();
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_known_id(UIntPtr index, [Out] byte[] bytes, out IntPtr role, out IntPtr option);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_role_of_id(byte[] id);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_role(ScriptHandle script, out IntPtr text, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_set_role(ScriptHandle script, byte[] role);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_set_id(ScriptHandle script, byte[] id);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_set_name(ScriptHandle script, byte[] name, UIntPtr length);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern uint quorlc_global_memory_size(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_read_only_memory(ScriptHandle script, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern IntPtr quorlc_code(ScriptHandle script, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern UIntPtr quorlc_state_count(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern UIntPtr quorlc_command_count(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern UIntPtr quorlc_event_count(ScriptHandle script);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern UIntPtr quorlc_function_ref_count(ScriptHandle script);

        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_save(ScriptHandle script, byte[] path, uint flags);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_save_bytes(ScriptHandle script, uint flags, out IntPtr bytes, out UIntPtr size);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_report(ScriptHandle script, out IntPtr text, out UIntPtr length);
        [DllImport(Library, CallingConvention = CallingConvention.Cdecl)]
        internal static extern int quorlc_listing(ScriptHandle script, out IntPtr text, out UIntPtr length);
    }
}
