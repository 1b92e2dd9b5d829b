namespace Quorlc
{
    /// <summary>
    /// Why a change or a save of a script that did not load whole was refused: the file is no compiled script
    /// (<see cref="NotAScriptException"/>) or a damaged one (<see cref="DamagedScriptException"/>). It comes as the
    /// InnerException of the System.IO.InvalidDataException that such a change or save throws (that type is sealed,
    /// so none can derive from it): <c>catch (InvalidDataException e) when (e.InnerException is NotAScriptException)</c>.
    /// Such a script still opens, for inspection. Message is the library's one line, ending with the load's reason.
    /// </summary>
    public abstract class IncompleteScriptException : QuorlcException
    {
        internal IncompleteScriptException(int status, string message, Cause cause, string path) : base(status, message, cause)
        {
            Path = path;
        }

        /// <summary>The path the script was opened from or recorded under.</summary>
        /// <value>As given to Open or OpenBytes.</value>
        public string Path { get; }
    }

    /// <summary>A change or save refused because the file has no complete script header: it is no compiled script.</summary>
    public sealed class NotAScriptException : IncompleteScriptException
    {
        internal NotAScriptException(int status, string message, string path) : base(status, message, Cause.NotAScript, path)
        {
        }
    }

    /// <summary>A change or save refused because the script's body is missing (cut short) or damaged.</summary>
    public sealed class DamagedScriptException : IncompleteScriptException
    {
        internal DamagedScriptException(int status, string message, Cause cause, string path) : base(status, message, cause, path)
        {
        }
    }
}
