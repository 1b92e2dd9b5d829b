using System;
using System.Collections.Generic;
using System.IO;
using System.Text;

namespace Quorlc
{
    /// <summary>How far loading a script got.</summary>
    public enum LoadState
    {
        /// <summary>No file, or no complete header.</summary>
        NotLoaded = 0,
        /// <summary>The header was read, but no body was found.</summary>
        HeaderOnly = 1,
        /// <summary>A body was found, but its magic, version or fields were wrong.</summary>
        BodyRejected = 2,
        /// <summary>Read whole.</summary>
        Loaded = 3,
    }

    /// <summary>A known identity: its 16 bytes, its role, and the option that sets it (or null).</summary>
    public sealed class KnownId
    {
        internal KnownId(byte[] id, string role, string option)
        {
            Id = id;
            Role = role;
            Option = option;
        }

        /// <summary>The identity's 16 bytes.</summary>
        public byte[] Id { get; }
        /// <summary>The role it gives a script ("AI harvester").</summary>
        public string Role { get; }
        /// <summary>The tool's option that sets it ("--setaiharvesterid"), or null when none does.</summary>
        public string Option { get; }
    }

    /// <summary>
    /// One compiled script, opened by Open or OpenBytes; dispose it when done.
    /// A file that does not load whole still opens: see LoadState and LoadFailure.
    /// </summary>
    public sealed class Script : IDisposable
    {
        private const uint SaveAsRead = 1;
        private readonly ScriptHandle handle;

        private Script(ScriptHandle handle)
        {
            this.handle = handle;
        }

        /// <summary>Loads the script file at <paramref name="path"/>.</summary>
        public static Script Open(string path)
        {
            Text.Check(NativeMethods.quorlc_open(Text.ToNative(path, nameof(path)), out ScriptHandle handle));
            return new Script(handle);
        }

        /// <summary>Loads a script from its file's bytes, recorded under <paramref name="path"/>.</summary>
        public static Script OpenBytes(byte[] bytes, string path = "")
        {
            byte[] native = Text.ToNative(path, nameof(path));
            Text.NotNull(bytes, nameof(bytes));
            Text.Check(NativeMethods.quorlc_open_bytes(native, bytes, (UIntPtr)bytes.Length, out ScriptHandle handle));
            return new Script(handle);
        }

        /// <summary>The library's version, "MAJOR.MINOR.PATCH".</summary>
        public static string LibraryVersion => Text.FromNative(NativeMethods.quorlc_version());

        /// <summary>The 30 known identities: the 25 that an option sets, then the 5 that none does.</summary>
        public static IReadOnlyList<KnownId> KnownIds
        {
            get
            {
                var entries = new List<KnownId>();
                ulong count = NativeMethods.quorlc_known_id_count().ToUInt64();
                for (ulong index = 0; index < count; ++index)
                {
                    var id = new byte[16];
                    Text.Check(NativeMethods.quorlc_known_id((UIntPtr)index, id, out IntPtr role, out IntPtr option));
                    entries.Add(new KnownId(id, Text.FromNative(role), option == IntPtr.Zero ? null : Text.FromNative(option)));
                }
                return entries;
            }
        }

        /// <summary>The role of a 16-byte identity, or "unknown".</summary>
        public static string RoleOfId(byte[] id) => Text.FromNative(NativeMethods.quorlc_role_of_id(Identity(id)));

        /// <summary>Closes the script; any later use throws ObjectDisposedException.</summary>
        public void Dispose() => handle.Dispose();

        private ScriptHandle H
        {
            get
            {
                if (handle.IsClosed) throw new ObjectDisposedException(nameof(Script));
                return handle;
            }
        }

        /// <summary>The path the script was opened from or recorded under, as given.</summary>
        public string Path => Text.FromNative(NativeMethods.quorlc_path(H, out UIntPtr length), length);
        /// <summary>How far loading got.</summary>
        public LoadState LoadState => (LoadState)NativeMethods.quorlc_load_state_of(H);

        /// <summary>Why the load stopped short (the tool's warning), or null once loaded.</summary>
        public string LoadFailure
        {
            get
            {
                string text = Text.FromNative(NativeMethods.quorlc_load_failure(H, out UIntPtr length), length);
                return text.Length == 0 ? null : text;
            }
        }

        /// <summary>The header's magic and flags word; 0 where the header could not be read.</summary>
        public uint MagicFlags => NativeMethods.quorlc_magic_flags(H);
        /// <summary>The script's name as stored (any bytes); empty where it could not be read.</summary>
        public byte[] Name => Text.Bytes(NativeMethods.quorlc_name(H, out UIntPtr length), length);
        /// <summary>The script's type code; 0 where it could not be read.</summary>
        public uint Type => NativeMethods.quorlc_type(H);
        /// <summary>The name of the script's type ("tank", "harvester"), or "unknown" and its code.</summary>
        public string TypeName => Text.FromNative(NativeMethods.quorlc_type_name(H, out UIntPtr length), length);

        /// <summary>The 16 identity bytes as stored, or null when the script has none.</summary>
        public byte[] Id
        {
            get
            {
                var id = new byte[16];
                return NativeMethods.quorlc_id(H, id) != 0 ? id : null;
            }
        }

        /// <summary>The identity grouped, as --id prints it, or null.</summary>
        public string IdText => NullWhenEmpty(Text.FromNative(NativeMethods.quorlc_id_text(H)));
        /// <summary>The identity as 32 hexadecimal digits, or null.</summary>
        public string IdHex => NullWhenEmpty(Text.FromNative(NativeMethods.quorlc_id_hex(H)));

        /// <summary>The role ("AI harvester", "unknown"), or null when the script has no identity.</summary>
        public string Role
        {
            get
            {
                Text.Check(NativeMethods.quorlc_role(H, out IntPtr text, out UIntPtr length));
                return NullWhenEmpty(Text.FromNative(text, length));
            }
        }

        /// <summary>The body's global memory size; 0 where the body was not read.</summary>
        public uint GlobalMemorySize => NativeMethods.quorlc_global_memory_size(H);
        /// <summary>The body's read-only memory; empty where the body was not read.</summary>
        public byte[] ReadOnlyMemory => Text.Bytes(NativeMethods.quorlc_read_only_memory(H, out UIntPtr length), length);
        /// <summary>The body's machine code; empty where the body was not read.</summary>
        public byte[] Code => Text.Bytes(NativeMethods.quorlc_code(H, out UIntPtr length), length);
        /// <summary>The number of states in the body.</summary>
        public int StateCount => (int)NativeMethods.quorlc_state_count(H).ToUInt64();
        /// <summary>The number of commands in the body.</summary>
        public int CommandCount => (int)NativeMethods.quorlc_command_count(H).ToUInt64();
        /// <summary>The number of events in the body.</summary>
        public int EventCount => (int)NativeMethods.quorlc_event_count(H).ToUInt64();
        /// <summary>The number of references from the code to functions.</summary>
        public int FunctionRefCount => (int)NativeMethods.quorlc_function_ref_count(H).ToUInt64();

        /// <summary>
        /// Gives the script the identity of a role ("AI harvester") or of a setting option ("--setaiharvesterid").
        /// Throws ArgumentException for a role with a NUL in it, and QuorlcException for an unknown role or for a
        /// script that did not load whole (with the load's reason).
        /// </summary>
        public void SetRole(string role) => Text.Check(NativeMethods.quorlc_set_role(H, Text.ToNative(role, nameof(role))));

        /// <summary>
        /// Gives the script the 16 bytes of <paramref name="id"/> as its identity, without saving. Throws ArgumentException
        /// for another length, and QuorlcException for a script that did not load whole.
        /// </summary>
        public void SetId(byte[] id) => Text.Check(NativeMethods.quorlc_set_id(H, Identity(id)));

        /// <summary>
        /// Gives the script the name <paramref name="name"/> (any bytes, at most 255), without saving. Throws
        /// QuorlcException for a longer name or for a script that did not load whole.
        /// </summary>
        public void SetName(byte[] name)
        {
            Text.NotNull(name, nameof(name));
            Text.Check(NativeMethods.quorlc_set_name(H, name, (UIntPtr)name.Length));
        }

        /// <summary>Gives the script the name <paramref name="name"/>, stored as UTF-8, as SetName(byte[]) does.</summary>
        public void SetName(string name) => SetName(Encoding.UTF8.GetBytes(Text.NotNull(name, nameof(name))));

        /// <summary>Writes the script back where it was loaded from, replacing the file whole or not at all.</summary>
        public void Save(bool asRead = false) => Text.Check(NativeMethods.quorlc_save(H, null, asRead ? SaveAsRead : 0));

        /// <summary>Writes the script to <paramref name="path"/>; ArgumentException for a path with a NUL in it.</summary>
        public void Save(string path, bool asRead = false) =>
            Text.Check(NativeMethods.quorlc_save(H, Text.ToNative(path, nameof(path)), asRead ? SaveAsRead : 0));

        /// <summary>The bytes Save would write.</summary>
        public byte[] ToBytes(bool asRead = false)
        {
            var h = H;
            return Text.Owned((out IntPtr bytes, out UIntPtr size) => NativeMethods.quorlc_save_bytes(h, asRead ? SaveAsRead : 0, out bytes, out size));
        }

        /// <summary>The header report, as the command line prints it.</summary>
        public string Report()
        {
            var h = H;
            return Encoding.UTF8.GetString(Text.Owned((out IntPtr text, out UIntPtr length) => NativeMethods.quorlc_report(h, out text, out length)));
        }

        /// <summary>The annotated code listing; throws when the code ends inside an instruction.</summary>
        public string Listing()
        {
            var h = H;
            return Encoding.UTF8.GetString(Text.Owned((out IntPtr text, out UIntPtr length) => NativeMethods.quorlc_listing(h, out text, out length)));
        }

        private static string NullWhenEmpty(string text) => text.Length == 0 ? null : text;

        private static byte[] Identity(byte[] id)
        {
            if (Text.NotNull(id, nameof(id)).Length != 16) throw new ArgumentException("an identity is 16 bytes", nameof(id));
            return id;
        }
    }
}
