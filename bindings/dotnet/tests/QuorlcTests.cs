// The Quorlc library against the command-line tool: what it saves is byte for
// byte the tool's own save, what it reads agrees with the tool's report, file
// errors throw what File.Open throws, and other failures the library's
// message. Exits 1 on any failure.
//
//     mono QuorlcTests.exe TOOL SAMPLES_FOLDER WORK_FOLDER
//
// One case runs this program again, as `QuorlcTests.exe --without-library`,
// with no library to be found, to see how calls fail then.
using System;
using System.Collections.Concurrent;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.IO.Compression;
using System.Linq;
using System.Reflection;
using System.Threading;
using Quorlc;

internal static class QuorlcTests
{
    private static string tool, samples, work;
    private static int passed, failed;

    private static int Main(string[] args)
    {
        if (args[0] == WithoutLibraryOption) return CallsWithoutLibrary();
        tool = args[0];
        samples = args[1];
        work = args[2];
        Directory.CreateDirectory(work);
        var tests = new Dictionary<string, Action>
        {
            ["open, read the role, set another, save, reopen: the tool's bytes"] = OpenSetSaveReopen,
            ["every setting option and its role give the tool's bytes"] = EveryOption,
            ["the fields agree with the tool's report and --id"] = FieldsAgree,
            ["known identities and their roles"] = KnownIdsAndRoles,
            ["each Cause has the library's number: its code is its name"] = CausesAgree,
            ["failures throw QuorlcException with the library's message and cause"] = Failures,
            ["file errors throw what File.Open throws, with the path and the one sentence"] = FileErrors,
            ["a script read from a stream: an archive's member, from where the stream stands, left open"] = Streams,
            ["a text with a NUL in it is refused before the library, and nothing is written"] = NulRefused,
            ["a change to a script that did not load throws InvalidDataException with the load's reason"] = NotLoadedReason,
            ["a null argument is named as the caller knows it"] = NullArguments,
            ["a disposed script refuses use"] = Disposed,
            ["the version follows the library's"] = VersionFollows,
            ["without a library, every call on every thread throws the same DllNotFoundException"] = WithoutLibrary,
        };
        foreach (var test in tests)
        {
            try
            {
                test.Value();
                ++passed;
                Console.WriteLine("ok: " + test.Key);
            }
            catch (Exception error)
            {
                ++failed;
                Console.WriteLine("FAILED: " + test.Key + ": " + error);
            }
        }
        Console.WriteLine($"{passed} passed, {failed} failed");
        return failed == 0 ? 0 : 1;
    }

    private static void Check(bool condition, string what)
    {
        if (!condition) throw new Exception(what);
    }

    private static void Equal<T>(T expected, T actual, string what)
    {
        if (!EqualityComparer<T>.Default.Equals(expected, actual)) throw new Exception($"{what}: expected {expected}, got {actual}");
    }

    private static string Hex(byte[] bytes) => bytes == null ? null : BitConverter.ToString(bytes).Replace("-", "").ToLowerInvariant();

    private static string RunTool(params string[] arguments)
    {
        var start = new ProcessStartInfo(tool)
        {
            UseShellExecute = false,
            RedirectStandardOutput = true,
            RedirectStandardError = true,
        };
        // The .NET Framework profile has no argument list; none of these holds a quote.
        start.Arguments = string.Join(" ", arguments.Select(argument => "\"" + argument + "\""));
        using (var process = Process.Start(start))
        {
            string output = process.StandardOutput.ReadToEnd();
            process.WaitForExit();
            return output;
        }
    }

    private static byte[] ToolSave(string sample, string option)
    {
        string copy = Path.Combine(work, "tool-" + sample);
        File.Copy(Path.Combine(samples, sample), copy, true);
        RunTool(copy, option);
        return File.ReadAllBytes(copy);
    }

    private static void OpenSetSaveReopen()
    {
        string mine = Path.Combine(work, "tank.qcs");
        File.Copy(Path.Combine(samples, "tank.qcs"), mine, true);
        using (var s = Script.Open(mine))
        {
            Equal("tank", s.Role, "role");
            s.SetRole("AI harvester");
            s.Save();
        }
        Check(File.ReadAllBytes(mine).SequenceEqual(ToolSave("tank.qcs", "--setaiharvesterid")), "saved bytes differ from the tool's");
        using (var s = Script.Open(mine))
        {
            Equal("AI harvester", s.Role, "role after reopening");
            Equal("eaeaeaea512151210000000000000104", Hex(s.Id), "identity");
            Equal("eaeaeaea-2151-2151-0000-000000000104", s.IdText, "identity text");
            Check(s.ToBytes().SequenceEqual(File.ReadAllBytes(mine)), "ToBytes differs from the file");
        }
    }

    private static void EveryOption()
    {
        using (var s = Script.OpenBytes(File.ReadAllBytes(Path.Combine(samples, "harvester.qcs")), "harvester.qcs"))
        {
            foreach (var entry in Script.KnownIds.Where(known => known.Option != null))
            {
                byte[] expected = ToolSave("harvester.qcs", entry.Option);
                foreach (var name in new[] { entry.Role, entry.Option })
                {
                    s.SetRole(name);
                    Check(s.ToBytes().SequenceEqual(expected), name + ": bytes differ from the tool's");
                    Equal(entry.Role, s.Role, name);
                }
            }
        }
    }

    private static void FieldsAgree()
    {
        foreach (var sample in new[] { "tank.qcs", "harvester.qcs", "advanced_tank.qcs", "ai_transporter.qcs" })
        {
            string path = Path.Combine(samples, sample);
            using (var s = Script.Open(path))
            {
                Equal(LoadState.Loaded, s.LoadState, sample);
                Equal(null, s.LoadFailure, sample);
                Equal(path, s.Path, sample);
                Equal(RunTool(path), s.Report(), sample + " report");
                Equal(RunTool(path, "--listing"), s.Listing(), sample + " listing");
                Equal(RunTool(path, "--id", "--hexid"), s.IdText + "\n" + s.IdHex + "\n", sample + " identity");
                Equal(s.IdHex, Hex(s.Id), sample);
                string json = RunTool(path, "--json");
                Check(json.Contains($"\"name_hex\":\"{Hex(s.Name)}\""), sample + " name");
                Check(json.Contains($"\"read_only_memory_hex\":\"{Hex(s.ReadOnlyMemory)}\""), sample + " read-only memory");
                Check(json.Contains($"\"role\":\"{s.Role}\""), sample + " role");
                Check(json.Contains($"\"global_memory_size\":{s.GlobalMemorySize},"), sample + " global memory size");
                Check(json.Contains($"\"code_size\":{s.Code.Length},\"state_count\":{s.StateCount},\"command_count\":{s.CommandCount}," +
                                    $"\"event_count\":{s.EventCount},\"function_ref_count\":{s.FunctionRefCount}}}"), sample + " counts");
            }
        }
    }

    private static void KnownIdsAndRoles()
    {
        var known = Script.KnownIds;
        Equal(30, known.Count, "count");
        Equal(25, known.Count(entry => entry.Option != null), "with an option");
        foreach (var entry in known) Equal(entry.Role, Script.RoleOfId(entry.Id), entry.Role);
        Equal("unknown", Script.RoleOfId(new byte[16]), "unknown identity");
    }

    // The library's code for each cause is the errno's name or, for the
    // rest, the cause's own name, which pins each number of the enum to the
    // library's.
    private static void CausesAgree()
    {
        var errnos = new Dictionary<Cause, string>
        {
            [Cause.None] = "", [Cause.NoSuchFile] = "ENOENT", [Cause.IsFolder] = "EISDIR", [Cause.NoPermission] = "EACCES",
            [Cause.ReadOnlyFile] = "EACCES", [Cause.ReadOnlyFileSystem] = "EROFS", [Cause.NoSpace] = "ENOSPC",
            [Cause.InUse] = "EBUSY", [Cause.NameTooLong] = "ENAMETOOLONG",
        };
        foreach (Cause cause in Enum.GetValues(typeof(Cause)))
        {
            string name = string.Concat(cause.ToString().Select((c, i) => i > 0 && char.IsUpper(c) ? "_" + c : c.ToString())).ToUpperInvariant();
            string expected = errnos.TryGetValue(cause, out string errno) ? errno : "QUORLC_" + name;
            Equal(expected, new QuorlcException(1, "", cause).Code, cause.ToString());
        }
    }

    private static void Failures()
    {
        byte[] tank = File.ReadAllBytes(Path.Combine(samples, "tank.qcs"));
        var cases = new[]
        {
            new FailureCase("unknown role", tank, s => s.SetRole("AI pilot"), 1, "AI pilot", Cause.UnknownRole, "QUORLC_UNKNOWN_ROLE"),
            new FailureCase("name too long", tank, s => s.SetName(new byte[256]), 1, "", Cause.ScriptNameTooLong, "QUORLC_SCRIPT_NAME_TOO_LONG"),
            new FailureCase("no file to save to", tank, s => s.Save(), 1, "", Cause.Argument, "QUORLC_ARGUMENT"),
        };
        foreach (var c in cases)
        {
            using (var s = Script.OpenBytes(c.Bytes, "case.qcs"))
            {
                try
                {
                    c.Act(s);
                    throw new Exception(c.Name + ": no exception");
                }
                catch (QuorlcException error)
                {
                    Equal(typeof(QuorlcException), error.GetType(), c.Name);
                    Equal(c.Status, error.Status, c.Name);
                    Equal(c.Cause, error.Cause, c.Name);
                    Equal(c.Code, error.Code, c.Name);
                    Check(error.Message.Length > 0 && error.Message.Contains(c.Says) && !error.Message.Contains("\n"), c.Name + ": " + error.Message);
                }
            }
        }
    }

    // Runs `act`, which must throw exactly T; returns it.
    private static T Throws<T>(Action act, string what) where T : Exception
    {
        try
        {
            act();
        }
        catch (Exception error)
        {
            if (error.GetType() != typeof(T)) throw new Exception($"{what}: {error.GetType().Name} instead of {typeof(T).Name}: {error.Message}");
            return (T)error;
        }
        throw new Exception(what + ": no exception");
    }

    private static void NulRefused()
    {
        string folder = Path.Combine(work, "nul");
        Directory.CreateDirectory(folder);
        string target = Path.Combine(folder, "tank.qcs");
        byte[] original = File.ReadAllBytes(Path.Combine(samples, "tank.qcs"));
        File.WriteAllBytes(target, original);
        using (var s = Script.Open(target))
        {
            var cases = new (string Name, Action Act, string Argument)[]
            {
                ("a saved path", () => s.Save(target + "\0.bak"), "path"),
                ("an opened path", () => Script.Open(target + "\0junk").Dispose(), "path"),
                ("a recorded path", () => Script.OpenBytes(original, "tank.qcs\0junk").Dispose(), "path"),
                ("a role", () => s.SetRole("harvester\0junk"), "role"),
            };
            foreach (var c in cases)
            {
                var error = Throws<ArgumentException>(c.Act, c.Name);
                Equal(c.Argument, error.ParamName, c.Name);
                Check(error.Message.StartsWith(c.Argument + " contains a NUL character"), c.Name + ": " + error.Message);
                Equal("tank", s.Role, c.Name);
            }
        }
        Equal("tank.qcs", string.Join(",", Directory.GetFileSystemEntries(folder).Select(Path.GetFileName)), "the folder");
        Check(File.ReadAllBytes(target).SequenceEqual(original), "the file is as it was");
    }

    private static void NotLoadedReason()
    {
        string junk = Path.Combine(work, "junk.qcs");
        File.WriteAllText(junk, "no script in here");
        byte[] tank = File.ReadAllBytes(Path.Combine(samples, "tank.qcs"));
        var cases = new (Func<Script> Open, string Path, string Reason, Cause Cause, Type Inner)[]
        {
            (() => Script.Open(junk), junk, "no zlib stream at the start of the file", Cause.NotAScript, typeof(NotAScriptException)),
            (() => Script.OpenBytes(tank.Take(10).ToArray(), "cut.qcs"), "cut.qcs", "no zlib stream at the start of the file",
             Cause.NotAScript, typeof(NotAScriptException)),
        };
        foreach (var c in cases)
        {
            // This compiler calls a delegate held in a tuple only from a variable of its own.
            Func<Script> open = c.Open;
            using (var s = open())
            {
                Equal(c.Reason, s.LoadFailure, c.Path);
                Equal(c.Cause, s.LoadCause, c.Path);
                var changes = new (Action<Script> Act, string What)[]
                {
                    (script => script.SetRole("tank"), "identity"),
                    (script => script.SetId(new byte[16]), "identity"),
                    (script => script.SetName("x"), "name"),
                    (script => script.ToBytes(), "not saved"),
                    (script => script.Save(Path.Combine(work, "not written.qcs")), "not saved"),
                };
                foreach (var change in changes)
                {
                    Action<Script> act = change.Act;
                    var error = Throws<InvalidDataException>(() => act(s), c.Path);
                    Check(error.Message.StartsWith(c.Path + ": not a complete compiled script") && error.Message.Contains(c.Reason)
                          && error.Message.Contains(change.What), c.Path + ": " + error.Message);
                    var inner = error.InnerException as IncompleteScriptException;
                    Check(inner != null && inner.GetType() == c.Inner, c.Path + ": inner " + error.InnerException);
                    Equal(error.Message, inner.Message, c.Path);
                    Equal(c.Path, inner.Path, c.Path);
                    Equal(c.Cause, inner.Cause, c.Path);
                    Equal("QUORLC_NOT_A_SCRIPT", inner.Code, c.Path);
                    Equal(3, inner.Status, c.Path);
                }
            }
        }
        Check(!File.Exists(Path.Combine(work, "not written.qcs")), "nothing written");
    }

    // One row of the file errors: what is done to which path, and what it must throw.
    private sealed class FileErrorCase
    {
        public string Name;
        public string Path;
        public Action<string> Act;
        public Type Type;
        public int HResult;
        public string Sentence;
        public bool NeedsPermissions;
    }

    private const int NotFound = unchecked((int)0x80070002), FolderNotFound = unchecked((int)0x80070003), Denied = unchecked((int)0x80070005),
        TooLong = unchecked((int)0x800700CE);

    // Each row's error must be the type File.Open throws for the same cause,
    // with its HResult, the path where the type has one, and a message that
    // names the path and ends in the library's sentence for the cause; a save
    // leaves the folder as it was. Rows that need permissions to hold are
    // skipped where they do not (root reads and writes every file).
    private static void FileErrors()
    {
        string folder = Path.Combine(work, "file errors");
        if (Directory.Exists(folder)) RunChmod("-R u+rwx", folder);
        if (Directory.Exists(folder)) Directory.Delete(folder, true);
        Directory.CreateDirectory(folder);
        string tank = Path.Combine(samples, "tank.qcs");
        string unreadable = Path.Combine(folder, "unreadable.qcs");
        File.Copy(tank, unreadable);
        RunChmod("000", unreadable);
        string readOnly = Path.Combine(folder, "read-only.qcs");
        File.Copy(tank, readOnly);
        File.SetAttributes(readOnly, FileAttributes.ReadOnly);
        string closed = Path.Combine(folder, "closed");
        Directory.CreateDirectory(closed);
        RunChmod("555", closed);
        bool permissionsHold = !CanRead(unreadable);

        Action<string> open = path => Script.Open(path).Dispose();
        Action<string> save = path =>
        {
            using (var s = Script.Open(tank)) s.Save(path);
        };
        var cases = new[]
        {
            new FileErrorCase { Name = "open a missing file", Path = Path.Combine(folder, "missing.qcs"), Act = open,
                                Type = typeof(FileNotFoundException), HResult = NotFound, Sentence = "no such file" },
            new FileErrorCase { Name = "open in a missing folder", Path = Path.Combine(folder, "no folder", "x.qcs"), Act = open,
                                Type = typeof(DirectoryNotFoundException), HResult = FolderNotFound, Sentence = "no such file" },
            new FileErrorCase { Name = "open a folder", Path = folder, Act = open,
                                Type = typeof(UnauthorizedAccessException), HResult = Denied, Sentence = "is a folder" },
            new FileErrorCase { Name = "open without permission", Path = unreadable, Act = open,
                                Type = typeof(UnauthorizedAccessException), HResult = Denied, Sentence = "permission denied", NeedsPermissions = true },
            new FileErrorCase { Name = "save onto a read-only file", Path = readOnly, Act = save,
                                Type = typeof(UnauthorizedAccessException), HResult = Denied, Sentence = "file is read-only" },
            new FileErrorCase { Name = "save onto a folder", Path = closed, Act = save,
                                Type = typeof(UnauthorizedAccessException), HResult = Denied, Sentence = "is a folder" },
            new FileErrorCase { Name = "save into a folder without permission", Path = Path.Combine(closed, "x.qcs"), Act = save,
                                Type = typeof(UnauthorizedAccessException), HResult = Denied, Sentence = "permission denied", NeedsPermissions = true },
            new FileErrorCase { Name = "save into a missing folder", Path = Path.Combine(folder, "no folder", "x.qcs"), Act = save,
                                Type = typeof(DirectoryNotFoundException), HResult = FolderNotFound, Sentence = "no such file" },
            new FileErrorCase { Name = "open a name too long", Path = Path.Combine(folder, new string('x', 300)), Act = open,
                                Type = typeof(PathTooLongException), HResult = TooLong, Sentence = "file name too long" },
            new FileErrorCase { Name = "save under a name too long", Path = Path.Combine(folder, new string('x', 300)), Act = save,
                                Type = typeof(PathTooLongException), HResult = TooLong, Sentence = "file name too long" },
        };
        var before = Entries(folder);
        foreach (var c in cases)
        {
            if (c.NeedsPermissions && !permissionsHold)
            {
                Console.WriteLine("  skipped: " + c.Name + " (this user reads and writes every file)");
                continue;
            }
            Exception error;
            try
            {
                c.Act(c.Path);
                throw new Exception(c.Name + ": no exception");
            }
            catch (Exception caught) when (caught.GetType() != typeof(Exception))
            {
                error = caught;
            }
            Equal(c.Type, error.GetType(), c.Name + ": " + error.Message);
            Equal(c.HResult, error.HResult, c.Name);
            if (error is FileNotFoundException) Equal(c.Path, ((FileNotFoundException)error).FileName, c.Name);
            Check(error.Message.StartsWith(c.Path + ": ") && error.Message.EndsWith(": " + c.Sentence) && !error.Message.Contains("\n"),
                  c.Name + ": " + error.Message);
            Equal(before, Entries(folder), c.Name + ": the folder");
        }
        Check(File.ReadAllBytes(readOnly).SequenceEqual(File.ReadAllBytes(tank)), "the read-only file is as it was");
        RunChmod("-R u+rwx", folder);
    }

    private static bool CanRead(string path)
    {
        try
        {
            File.ReadAllBytes(path);
            return true;
        }
        catch (UnauthorizedAccessException)
        {
            return false;
        }
    }

    private static string Entries(string folder) =>
        string.Join(",", Directory.GetFileSystemEntries(folder, "*", SearchOption.AllDirectories).Select(Path.GetFileName).OrderBy(name => name));

    private static void RunChmod(string mode, string path)
    {
        using (var process = Process.Start(new ProcessStartInfo("chmod", mode + " \"" + path + "\"") { UseShellExecute = false }))
        {
            process.WaitForExit();
            Check(process.ExitCode == 0, "chmod " + mode + " " + path);
        }
    }

    private static void Streams()
    {
        byte[] tank = File.ReadAllBytes(Path.Combine(samples, "tank.qcs"));
        var archive = new MemoryStream();
        using (var zip = new ZipArchive(archive, ZipArchiveMode.Create, true))
        {
            foreach (var file in new[] { ("scripts/tank.qcs", tank), ("scripts/readme.txt", new byte[] { 0x68, 0x69 }) })
            {
                using (var member = zip.CreateEntry(file.Item1).Open()) member.Write(file.Item2, 0, file.Item2.Length);
            }
        }
        archive.Position = 0;
        using (var zip = new ZipArchive(archive, ZipArchiveMode.Read))
        {
            var entry = zip.GetEntry("scripts/tank.qcs");
            using (var member = entry.Open())
            using (var s = Script.Open(member, entry.FullName))
            {
                Check(member.CanRead, "the member's stream is left open");
                Equal("scripts/tank.qcs", s.Path, "path");
                Equal(LoadState.Loaded, s.LoadState, "load state");
                s.SetRole("AI harvester");
                Check(s.ToBytes().SequenceEqual(ToolSave("tank.qcs", "--setaiharvesterid")), "the archive's script re-roled differs from the tool's");
            }
            using (var member = zip.GetEntry("scripts/readme.txt").Open())
            using (var s = Script.Open(member, "scripts/readme.txt"))
            {
                Equal(Cause.NotAScript, s.LoadCause, "a member that is no script");
                Throws<InvalidDataException>(() => s.SetRole("tank"), "a member that is no script");
            }
        }
        // From where the stream stands, not from its start, and with no path.
        var prefixed = new MemoryStream(new byte[] { 1, 2, 3 }.Concat(tank).ToArray()) { Position = 3 };
        using (var s = Script.Open(prefixed))
        {
            Equal("", s.Path, "no path");
            Check(s.ToBytes().SequenceEqual(tank), "the bytes after the position");
            Equal(tank.Length + 3L, prefixed.Position, "read to the end");
        }
        Throws<NotSupportedException>(() => Script.Open(new UnreadableStream()).Dispose(), "an unreadable stream");
    }

    private sealed class UnreadableStream : MemoryStream
    {
        public override bool CanRead => false;
        public override int Read(byte[] buffer, int offset, int count) => throw new NotSupportedException("not readable");
    }

    private static void NullArguments()
    {
        using (var s = Script.Open(Path.Combine(samples, "tank.qcs")))
        {
            var cases = new (string Argument, Action Act)[]
            {
                ("role", () => s.SetRole(null)),
                ("path", () => s.Save(null, false)),
                ("path", () => Script.Open((string)null)),
                ("stream", () => Script.Open((Stream)null)),
                ("path", () => Script.Open(new MemoryStream(), null)),
                ("bytes", () => Script.OpenBytes(null, "x.qcs")),
                ("name", () => s.SetName((string)null)),
                ("name", () => s.SetName((byte[])null)),
                ("id", () => s.SetId(null)),
            };
            foreach (var c in cases) Equal(c.Argument, Throws<ArgumentNullException>(c.Act, c.Argument).ParamName, c.Argument);
        }
    }

    private sealed class FailureCase
    {
        public FailureCase(string name, byte[] bytes, Action<Script> act, int status, string says, Cause cause, string code)
        {
            Name = name;
            Bytes = bytes;
            Act = act;
            Status = status;
            Says = says;
            Cause = cause;
            Code = code;
        }

        public string Name { get; }
        public byte[] Bytes { get; }
        public Action<Script> Act { get; }
        public int Status { get; }
        public string Says { get; }
        public Cause Cause { get; }
        public string Code { get; }
    }

    private static void Disposed()
    {
        var s = Script.Open(Path.Combine(samples, "tank.qcs"));
        s.Dispose();
        s.Dispose();
        try
        {
            _ = s.Role;
            throw new Exception("no exception");
        }
        catch (ObjectDisposedException)
        {
        }
    }

    private static void VersionFollows()
    {
        Equal(Script.LibraryVersion, typeof(Script).Assembly.GetName().Version.ToString(3), "assembly version");
    }

    private const string WithoutLibraryOption = "--without-library";

    private static void WithoutLibrary()
    {
        var start = new ProcessStartInfo(Process.GetCurrentProcess().MainModule.FileName,
            "\"" + typeof(QuorlcTests).Assembly.Location + "\" " + WithoutLibraryOption)
        {
            UseShellExecute = false,
            RedirectStandardOutput = true,
        };
        // Quorlc.dll's folder holds no library, so only the system's search is left.
        start.EnvironmentVariables.Remove("LD_LIBRARY_PATH");
        using (var process = Process.Start(start))
        {
            string output = process.StandardOutput.ReadToEnd();
            process.WaitForExit();
            Check(process.ExitCode == 0, output.Trim());
        }
    }

    // Four threads at once, each making three calls of two functions: every
    // call must fail alone with a DllNotFoundException (never a
    // TypeInitializationException, which a failing type initializer would
    // give, first and then always), all with one message that names each
    // place tried.
    private static int CallsWithoutLibrary()
    {
        var failures = new ConcurrentQueue<string>();
        var calls = new Action[]
        {
            () => _ = Script.LibraryVersion,
            () => Script.Open("none.qcs").Dispose(),
            () => _ = Script.LibraryVersion,
        };
        var threads = Enumerable.Range(0, 4).Select(_ => new Thread(() =>
        {
            foreach (var call in calls)
            {
                try
                {
                    call();
                    failures.Enqueue("no exception: a quorlc library is installed on this system");
                }
                catch (Exception error)
                {
                    failures.Enqueue(error.GetType().Name + ": " + error.Message);
                }
            }
        })).ToList();
        threads.ForEach(thread => thread.Start());
        threads.ForEach(thread => thread.Join());
        var distinct = failures.Distinct().ToList();
        Console.WriteLine(string.Join(Environment.NewLine, distinct));
        string only = distinct.Count == 1 ? distinct[0] : "";
        return failures.Count == 12 && only.StartsWith("DllNotFoundException: ") && only.Contains("/runtimes/linux-x64/native/libquorlc.so.1: no such file")
            && only.Contains("the system's search: ") ? 0 : 1;
    }
}
