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

        /// <summary>The identity.</summary>
        /// <value>Its 16 bytes.</value>
        public byte[] Id { get; }
        /// <summary>The role it gives a script.</summary>
        /// <value>"AI harvester", "tank", ...</value>
        public string Role { get; }
        /// <summary>The tool's option that sets it.</summary>
        /// <value>"--setaiharvesterid", or null when no option does.</value>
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

        /// <summary>
        /// Loads the script file at <paramref name="path"/>. A file that is no compiled script, or a damaged one, still
        /// opens, for inspection (see <see cref="LoadState"/>); changing or saving it throws an InvalidDataException
        /// (whose InnerException is an <see cref="IncompleteScriptException"/>).
        /// </summary>
        /// <param name="path">The file's path.</param>
        /// <returns>The script, which the caller disposes.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="path"/> holds a NUL character.</exception>
        /// <exception cref="FileNotFoundException">No file is at the path (FileName is the path).</exception>
        /// <exception cref="DirectoryNotFoundException">A folder on the path does not exist.</exception>
        /// <exception cref="UnauthorizedAccessException">The path names a folder, or the file may not be read.</exception>
        /// <exception cref="PathTooLongException">The path is longer than the system takes.</exception>
        /// <exception cref="IOException">The file could not be read for another reason of the system's.</exception>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static Script Open(string path)
        {
            Failure.Check(NativeMethods.quorlc_open(Text.ToNative(path, nameof(path)), out ScriptHandle handle));
            var script = new Script(handle);
            var cause = (Cause)NativeMethods.quorlc_load_cause(handle);
            if (!Failure.IsFileCause(cause)) return script;
            string reason = script.LoadFailure;
            script.Dispose();
            throw Failure.For(cause, path + ": " + reason, path, 0);
        }

        /// <summary>
        /// Loads a script from its file's bytes, recorded under <paramref name="path"/>, which is never opened.
        /// Bytes that are no complete script still open, as with <see cref="Open(string)"/>.
        /// </summary>
        /// <param name="bytes">The file's bytes, copied.</param>
        /// <param name="path">The name to record, for messages and <see cref="Path"/>; Save() needs a path of its own.</param>
        /// <returns>The script, which the caller disposes.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="bytes"/> or <paramref name="path"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="path"/> holds a NUL character.</exception>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static Script OpenBytes(byte[] bytes, string path = "")
        {
            byte[] native = Text.ToNative(path, nameof(path));
            Text.NotNull(bytes, nameof(bytes));
            return FromBytes(native, bytes, bytes.Length);
        }

        /// <summary>
        /// Loads a script from <paramref name="stream"/>, read from where it stands to its end; the stream is left
        /// open, for the caller to dispose. Any readable stream will do: a file, an archive's member
        /// (ZipArchiveEntry.Open()), a download. Bytes that are no complete script still open, as with
        /// <see cref="Open(string)"/>.
        /// </summary>
        /// <param name="stream">A readable stream.</param>
        /// <param name="path">The name to record, for messages and <see cref="Path"/>; never opened.</param>
        /// <returns>The script, which the caller disposes.</returns>
        /// <exception cref="ArgumentNullException"><paramref name="stream"/> or <paramref name="path"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="path"/> holds a NUL character.</exception>
        /// <exception cref="NotSupportedException">The stream cannot be read.</exception>
        /// <exception cref="IOException">Reading the stream failed.</exception>
        /// <exception cref="ObjectDisposedException">The stream was closed.</exception>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static Script Open(Stream stream, string path = "")
        {
            byte[] native = Text.ToNative(path, nameof(path));
            Text.NotNull(stream, nameof(stream));
            using (var copy = new MemoryStream())
            {
                stream.CopyTo(copy);
                return FromBytes(native, copy.GetBuffer(), checked((int)copy.Length));
            }
        }

        private static Script FromBytes(byte[] path, byte[] bytes, int length)
        {
            Failure.Check(NativeMethods.quorlc_open_bytes(path, bytes, (UIntPtr)length, out ScriptHandle handle));
            return new Script(handle);
        }

        /// <summary>The library's version.</summary>
        /// <value>"MAJOR.MINOR.PATCH".</value>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static string LibraryVersion => Text.FromNative(NativeMethods.quorlc_version());

        /// <summary>The known identities.</summary>
        /// <value>The 30 of them: the 25 that an option sets, in the usage text's order, then the 5 that none does.</value>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static IReadOnlyList<KnownId> KnownIds
        {
            get
            {
                var entries = new List<KnownId>();
                ulong count = NativeMethods.quorlc_known_id_count().ToUInt64();
                for (ulong index = 0; index < count; ++index)
                {
                    var id = new byte[16];
                    Failure.Check(NativeMethods.quorlc_known_id((UIntPtr)index, id, out IntPtr role, out IntPtr option));
                    entries.Add(new KnownId(id, Text.FromNative(role), option == IntPtr.Zero ? null : Text.FromNative(option)));
                }
                return entries;
            }
        }

        /// <summary>The role of a 16-byte identity.</summary>
        /// <param name="id">The identity's 16 bytes, as stored.</param>
        /// <returns>The known identity's role ("AI harvester"), or "unknown".</returns>
        /// <exception cref="ArgumentNullException"><paramref name="id"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="id"/> is not 16 bytes long.</exception>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public static string RoleOfId(byte[] id) => Text.FromNative(NativeMethods.quorlc_role_of_id(Identity(id)));

        /// <summary>Closes the script; any later use throws ObjectDisposedException. A second call does nothing.</summary>
        public void Dispose() => handle.Dispose();

        private ScriptHandle H
        {
            get
            {
                if (handle.IsClosed) throw new ObjectDisposedException(nameof(Script));
                return handle;
            }
        }

        /// <summary>The path the script was opened from or recorded under.</summary>
        /// <value>As given to Open or OpenBytes.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string Path => Failure.PathOf(H);
        /// <summary>How far loading got.</summary>
        /// <value><see cref="Quorlc.LoadState.Loaded"/> for a script read whole.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public LoadState LoadState => (LoadState)NativeMethods.quorlc_load_state_of(H);
        /// <summary>Why the load stopped short, as a number for programs.</summary>
        /// <value><see cref="Cause.NotAScript"/>, <see cref="Cause.NoBody"/> or <see cref="Cause.BodyDamaged"/>;
        /// <see cref="Cause.None"/> once loaded.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public Cause LoadCause => (Cause)NativeMethods.quorlc_load_cause(H);

        /// <summary>Why the load stopped short, in the words of the tool's warning.</summary>
        /// <value>The reason ("no zlib stream at the start of the file"), or null once loaded.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string LoadFailure
        {
            get
            {
                string text = Text.FromNative(NativeMethods.quorlc_load_failure(H, out UIntPtr length), length);
                return text.Length == 0 ? null : text;
            }
        }

        /// <summary>The header's magic and flags word.</summary>
        /// <value>0 where the header could not be read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public uint MagicFlags => NativeMethods.quorlc_magic_flags(H);
        /// <summary>The script's name as stored.</summary>
        /// <value>Any bytes; empty where they could not be read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public byte[] Name => Text.Bytes(NativeMethods.quorlc_name(H, out UIntPtr length), length);
        /// <summary>The script's type code.</summary>
        /// <value>0 where it could not be read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public uint Type => NativeMethods.quorlc_type(H);
        /// <summary>The name of the script's type.</summary>
        /// <value>"tank", "harvester", ..., or "unknown" and the code.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string TypeName => Text.FromNative(NativeMethods.quorlc_type_name(H, out UIntPtr length), length);

        /// <summary>The script's identity.</summary>
        /// <value>Its 16 bytes as stored, or null when the script has none.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public byte[] Id
        {
            get
            {
                var id = new byte[16];
                return NativeMethods.quorlc_id(H, id) != 0 ? id : null;
            }
        }

        /// <summary>The identity grouped, as --id prints it.</summary>
        /// <value>"eaeaeaea-2151-2151-0000-000000000104", or null without an identity.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string IdText => NullWhenEmpty(Text.FromNative(NativeMethods.quorlc_id_text(H)));
        /// <summary>The identity as 32 hexadecimal digits, as --hexid prints it.</summary>
        /// <value>The digits, or null without an identity.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string IdHex => NullWhenEmpty(Text.FromNative(NativeMethods.quorlc_id_hex(H)));

        /// <summary>The role of the script's identity.</summary>
        /// <value>"AI harvester", "unknown" for an identity that is not known, or null when the script has none.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string Role
        {
            get
            {
                var h = H;
                Failure.Check(NativeMethods.quorlc_role(h, out IntPtr text, out UIntPtr length), h);
                return NullWhenEmpty(Text.FromNative(text, length));
            }
        }

        /// <summary>The body's global memory size.</summary>
        /// <value>0 where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public uint GlobalMemorySize => NativeMethods.quorlc_global_memory_size(H);
        /// <summary>The body's read-only memory.</summary>
        /// <value>Its bytes; empty where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public byte[] ReadOnlyMemory => Text.Bytes(NativeMethods.quorlc_read_only_memory(H, out UIntPtr length), length);
        /// <summary>The body's machine code.</summary>
        /// <value>Its bytes; empty where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public byte[] Code => Text.Bytes(NativeMethods.quorlc_code(H, out UIntPtr length), length);
        /// <summary>The number of states in the body.</summary>
        /// <value>0 where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public int StateCount => (int)NativeMethods.quorlc_state_count(H).ToUInt64();
        /// <summary>The number of commands in the body.</summary>
        /// <value>0 where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public int CommandCount => (int)NativeMethods.quorlc_command_count(H).ToUInt64();
        /// <summary>The number of events in the body.</summary>
        /// <value>0 where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public int EventCount => (int)NativeMethods.quorlc_event_count(H).ToUInt64();
        /// <summary>The number of references from the code to functions.</summary>
        /// <value>0 where the body was not read.</value>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public int FunctionRefCount => (int)NativeMethods.quorlc_function_ref_count(H).ToUInt64();

        /// <summary>
        /// Gives the script the identity of a role or of a setting option, as the tool does, without saving.
        /// </summary>
        /// <param name="role">A role text as people type it (" ai  Harvester "), or an option ("--setaiharvesterid").</param>
        /// <exception cref="ArgumentNullException"><paramref name="role"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="role"/> holds a NUL character.</exception>
        /// <exception cref="QuorlcException">No known identity has that role or option (Cause
        /// <see cref="Cause.UnknownRole"/>); the message names the closest where one is close.</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void SetRole(string role)
        {
            var h = H;
            Failure.Check(NativeMethods.quorlc_set_role(h, Text.ToNative(role, nameof(role))), h);
        }

        /// <summary>Gives the script an identity, without saving.</summary>
        /// <param name="id">The identity's 16 bytes, as they are to be stored.</param>
        /// <exception cref="ArgumentNullException"><paramref name="id"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="id"/> is not 16 bytes long.</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void SetId(byte[] id)
        {
            var h = H;
            Failure.Check(NativeMethods.quorlc_set_id(h, Identity(id)), h);
        }

        /// <summary>Gives the script a name, without saving.</summary>
        /// <param name="name">Any bytes, at most 255.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is null.</exception>
        /// <exception cref="QuorlcException">The name is longer than 255 bytes (Cause
        /// <see cref="Cause.ScriptNameTooLong"/>).</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void SetName(byte[] name)
        {
            Text.NotNull(name, nameof(name));
            var h = H;
            Failure.Check(NativeMethods.quorlc_set_name(h, name, (UIntPtr)name.Length), h);
        }

        /// <summary>Gives the script a name, stored as UTF-8, as <see cref="SetName(byte[])"/> does.</summary>
        /// <param name="name">The name; at most 255 bytes in UTF-8.</param>
        /// <exception cref="ArgumentNullException"><paramref name="name"/> is null.</exception>
        /// <exception cref="QuorlcException">The name is longer than 255 bytes in UTF-8.</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void SetName(string name) => SetName(Encoding.UTF8.GetBytes(Text.NotNull(name, nameof(name))));

        /// <summary>
        /// Writes the script back to the file it was opened from, replacing it whole or not at all: on a failure
        /// the file is as it was.
        /// </summary>
        /// <param name="asRead">Whether to write a script that did not load whole as far as it was read.</param>
        /// <exception cref="QuorlcException">The script was opened from bytes or a stream, so there is no file to
        /// write (Cause <see cref="Cause.Argument"/>).</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="DirectoryNotFoundException">The file's folder does not exist.</exception>
        /// <exception cref="UnauthorizedAccessException">The path names a folder, or the file or its folder may not
        /// be written, or the file is read-only.</exception>
        /// <exception cref="PathTooLongException">The path is longer than the system takes.</exception>
        /// <exception cref="IOException">The file could not be written for another reason of the system's: a
        /// read-only file system (HResult 0x80070013), a full disk (0x80070070), a file in use (0x80070020).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void Save(bool asRead = false)
        {
            var h = H;
            Failure.Check(NativeMethods.quorlc_save(h, null, asRead ? SaveAsRead : 0), h);
        }

        /// <summary>
        /// Writes the script to <paramref name="path"/>, replacing a file there whole or not at all: on a failure
        /// the file is as it was, and nothing else is left behind.
        /// </summary>
        /// <param name="path">The file to write.</param>
        /// <param name="asRead">Whether to write a script that did not load whole as far as it was read.</param>
        /// <exception cref="ArgumentNullException"><paramref name="path"/> is null.</exception>
        /// <exception cref="ArgumentException"><paramref name="path"/> holds a NUL character.</exception>
        /// <exception cref="QuorlcException"><paramref name="path"/> is empty (Cause <see cref="Cause.Argument"/>).</exception>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="DirectoryNotFoundException">The file's folder does not exist.</exception>
        /// <exception cref="UnauthorizedAccessException">The path names a folder, or the file or its folder may not
        /// be written, or the file is read-only.</exception>
        /// <exception cref="PathTooLongException">The path is longer than the system takes.</exception>
        /// <exception cref="IOException">The file could not be written for another reason of the system's: a
        /// read-only file system (HResult 0x80070013), a full disk (0x80070070), a file in use (0x80070020).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public void Save(string path, bool asRead = false)
        {
            var h = H;
            Failure.Check(NativeMethods.quorlc_save(h, Text.ToNative(path, nameof(path)), asRead ? SaveAsRead : 0), h, path);
        }

        /// <summary>The bytes <see cref="Save(bool)"/> would write.</summary>
        /// <param name="asRead">Whether to give a script that did not load whole as far as it was read.</param>
        /// <returns>The file's bytes.</returns>
        /// <exception cref="InvalidDataException">The script did not load whole: it is no compiled script or a damaged
        /// one (InnerException is a <see cref="NotAScriptException"/> or a <see cref="DamagedScriptException"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public byte[] ToBytes(bool asRead = false)
        {
            var h = H;
            return Text.Owned(h, (out IntPtr bytes, out UIntPtr size) => NativeMethods.quorlc_save_bytes(h, asRead ? SaveAsRead : 0, out bytes, out size));
        }

        /// <summary>The header report, as the command line prints it.</summary>
        /// <returns>Its lines, each ending in "\n".</returns>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string Report()
        {
            var h = H;
            return Encoding.UTF8.GetString(Text.Owned(h, (out IntPtr text, out UIntPtr length) => NativeMethods.quorlc_report(h, out text, out length)));
        }

        /// <summary>The annotated code listing, as the command line prints it.</summary>
        /// <returns>Its lines, each ending in "\n".</returns>
        /// <exception cref="QuorlcException">The code ends inside an instruction (Status 5, Cause
        /// <see cref="Cause.CodeCut"/>).</exception>
        /// <exception cref="ObjectDisposedException">The script was disposed.</exception>
        public string Listing()
        {
            var h = H;
            return Encoding.UTF8.GetString(Text.Owned(h, (out IntPtr text, out UIntPtr length) => NativeMethods.quorlc_listing(h, out text, out length)));
        }

        private static string NullWhenEmpty(string text) => text.Length == 0 ? null : text;

        private static byte[] Identity(byte[] id)
        {
            if (Text.NotNull(id, nameof(id)).Length != 16) throw new ArgumentException("an identity is 16 bytes", nameof(id));
            return id;
        }
    }
}
