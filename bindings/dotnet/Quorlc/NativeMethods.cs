using System;
using System.Runtime.InteropServices;

namespace Quorlc
{
    // The C interface, cdecl on every platform. Texts go in as NUL-terminated
    // UTF-8 byte arrays and come back as pointers that are read by hand: a
    // returned const char* declared as string would be freed by the marshaller.
    // Each function is a delegate bound in the library that NativeLibrary
    // loaded, not a DllImport: the runtimes look for a DllImport's library by
    // name only, each in places of its own, and none of them looks in the
    // NuGet package's runtimes/ folder. Each is bound at its first call, so
    // that a library that does not load fails that call, and each call after
    // it, with a DllNotFoundException.
    internal static class NativeMethods
    {
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_version_function();
        internal static quorlc_version_function quorlc_version => NativeLibrary.Function<quorlc_version_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_last_error_function();
        internal static quorlc_last_error_function quorlc_last_error => NativeLibrary.Function<quorlc_last_error_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_last_cause_function();
        internal static quorlc_last_cause_function quorlc_last_cause => NativeLibrary.Function<quorlc_last_cause_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_cause_code_function(int cause);
        internal static quorlc_cause_code_function quorlc_cause_code => NativeLibrary.Function<quorlc_cause_code_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_open_function(byte[] path, out ScriptHandle script);
        internal static quorlc_open_function quorlc_open => NativeLibrary.Function<quorlc_open_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_open_bytes_function(byte[] path, byte[] bytes, UIntPtr size, out ScriptHandle script);
        internal static quorlc_open_bytes_function quorlc_open_bytes => NativeLibrary.Function<quorlc_open_bytes_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate void quorlc_close_function(IntPtr script);
        internal static quorlc_close_function quorlc_close => NativeLibrary.Function<quorlc_close_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate void quorlc_free_function(IntPtr memory);
        internal static quorlc_free_function quorlc_free => NativeLibrary.Function<quorlc_free_function>();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_load_state_of_function(ScriptHandle script);
        internal static quorlc_load_state_of_function quorlc_load_state_of => NativeLibrary.Function<quorlc_load_state_of_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_load_failure_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_load_failure_function quorlc_load_failure => NativeLibrary.Function<quorlc_load_failure_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_load_cause_function(ScriptHandle script);
        internal static quorlc_load_cause_function quorlc_load_cause => NativeLibrary.Function<quorlc_load_cause_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_path_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_path_function quorlc_path => NativeLibrary.Function<quorlc_path_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate uint quorlc_magic_flags_function(ScriptHandle script);
        internal static quorlc_magic_flags_function quorlc_magic_flags => NativeLibrary.Function<quorlc_magic_flags_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_name_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_name_function quorlc_name => NativeLibrary.Function<quorlc_name_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate uint quorlc_type_function(ScriptHandle script);
        internal static quorlc_type_function quorlc_type => NativeLibrary.Function<quorlc_type_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_type_name_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_type_name_function quorlc_type_name => NativeLibrary.Function<quorlc_type_name_function>();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_id_function(ScriptHandle script, [Out] byte[] id);
        internal static quorlc_id_function quorlc_id => NativeLibrary.Function<quorlc_id_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_id_text_function(ScriptHandle script);
        internal static quorlc_id_text_function quorlc_id_text => NativeLibrary.Function<quorlc_id_text_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_id_hex_function(ScriptHandle script);
        internal static quorlc_id_hex_function quorlc_id_hex => NativeLibrary.Function<quorlc_id_hex_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate UIntPtr quorlc_known_id_count_function();
        internal static quorlc_known_id_count_function quorlc_known_id_count => NativeLibrary.Function<quorlc_known_id_count_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_known_id_function(UIntPtr index, [Out] byte[] bytes, out IntPtr role, out IntPtr option);
        internal static quorlc_known_id_function quorlc_known_id => NativeLibrary.Function<quorlc_known_id_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_role_of_id_function(byte[] id);
        internal static quorlc_role_of_id_function quorlc_role_of_id => NativeLibrary.Function<quorlc_role_of_id_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_role_function(ScriptHandle script, out IntPtr text, out UIntPtr length);
        internal static quorlc_role_function quorlc_role => NativeLibrary.Function<quorlc_role_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_set_role_function(ScriptHandle script, byte[] role);
        internal static quorlc_set_role_function quorlc_set_role => NativeLibrary.Function<quorlc_set_role_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_set_id_function(ScriptHandle script, byte[] id);
        internal static quorlc_set_id_function quorlc_set_id => NativeLibrary.Function<quorlc_set_id_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_set_name_function(ScriptHandle script, byte[] name, UIntPtr length);
        internal static quorlc_set_name_function quorlc_set_name => NativeLibrary.Function<quorlc_set_name_function>();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate uint quorlc_global_memory_size_function(ScriptHandle script);
        internal static quorlc_global_memory_size_function quorlc_global_memory_size => NativeLibrary.Function<quorlc_global_memory_size_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_read_only_memory_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_read_only_memory_function quorlc_read_only_memory => NativeLibrary.Function<quorlc_read_only_memory_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate IntPtr quorlc_code_function(ScriptHandle script, out UIntPtr length);
        internal static quorlc_code_function quorlc_code => NativeLibrary.Function<quorlc_code_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate UIntPtr quorlc_state_count_function(ScriptHandle script);
        internal static quorlc_state_count_function quorlc_state_count => NativeLibrary.Function<quorlc_state_count_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate UIntPtr quorlc_command_count_function(ScriptHandle script);
        internal static quorlc_command_count_function quorlc_command_count => NativeLibrary.Function<quorlc_command_count_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate UIntPtr quorlc_event_count_function(ScriptHandle script);
        internal static quorlc_event_count_function quorlc_event_count => NativeLibrary.Function<quorlc_event_count_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate UIntPtr quorlc_function_ref_count_function(ScriptHandle script);
        internal static quorlc_function_ref_count_function quorlc_function_ref_count => NativeLibrary.Function<quorlc_function_ref_count_function>();

        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_save_function(ScriptHandle script, byte[] path, uint flags);
        internal static quorlc_save_function quorlc_save => NativeLibrary.Function<quorlc_save_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_save_bytes_function(ScriptHandle script, uint flags, out IntPtr bytes, out UIntPtr size);
        internal static quorlc_save_bytes_function quorlc_save_bytes => NativeLibrary.Function<quorlc_save_bytes_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_report_function(ScriptHandle script, out IntPtr text, out UIntPtr length);
        internal static quorlc_report_function quorlc_report => NativeLibrary.Function<quorlc_report_function>();
        [UnmanagedFunctionPointer(CallingConvention.Cdecl)]
        internal delegate int quorlc_listing_function(ScriptHandle script, out IntPtr text, out UIntPtr length);
        internal static quorlc_listing_function quorlc_listing => NativeLibrary.Function<quorlc_listing_function>();
    }
}
