namespace Quorlc
{
    /// <summary>
    /// Why a call failed or a load stopped short, as the library numbers it: the same number on every system and in
    /// every version. 1 to 99 are the system's causes, 100 and up the library's own; a later library may add values,
    /// so treat one below 100 that is not named here as <see cref="System"/>, and one from 100 as
    /// <see cref="Internal"/>.
    /// </summary>
    public enum Cause
    {
        /// <summary>No failure.</summary>
        None = 0,
        /// <summary>No file at the path, or no folder on the way to it.</summary>
        NoSuchFile = 1,
        /// <summary>The path names a folder.</summary>
        IsFolder = 2,
        /// <summary>The path names a device, a pipe or a socket.</summary>
        NotARegularFile = 3,
        /// <summary>The file or its folder may not be read or written by this user.</summary>
        NoPermission = 4,
        /// <summary>The file itself is marked read-only.</summary>
        ReadOnlyFile = 5,
        /// <summary>The file system is mounted or marked read-only.</summary>
        ReadOnlyFileSystem = 6,
        /// <summary>No space, or no quota, left on the device.</summary>
        NoSpace = 7,
        /// <summary>Another program holds the file.</summary>
        InUse = 8,
        /// <summary>The path, or a name on it, is longer than the system takes.</summary>
        NameTooLong = 9,
        /// <summary>Any other failure of the system's; the message gives it.</summary>
        System = 99,
        /// <summary>No complete script header: not a compiled script.</summary>
        NotAScript = 100,
        /// <summary>A header, but no body after it: damaged or cut short.</summary>
        NoBody = 101,
        /// <summary>A body whose magic, version or fields are wrong.</summary>
        BodyDamaged = 102,
        /// <summary>A role or option that names no known identity.</summary>
        UnknownRole = 103,
        /// <summary>A script name longer than the 255 bytes a file can hold.</summary>
        ScriptNameTooLong = 104,
        /// <summary>The code ends inside an instruction.</summary>
        CodeCut = 105,
        /// <summary>Out of memory.</summary>
        NoMemory = 106,
        /// <summary>An argument the library does not take.</summary>
        Argument = 107,
        /// <summary>The caller asked the library to stop.</summary>
        Stopped = 108,
        /// <summary>Anything else; the message says what.</summary>
        Internal = 109,
    }
}
