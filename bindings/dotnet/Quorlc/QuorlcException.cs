using System;

namespace Quorlc
{
    /// <summary>
    /// A failed call of the library that is neither a file error (those are the exceptions of System.IO that
    /// File.Open throws) nor a change of a script that did not load whole (an InvalidDataException): an unknown
    /// role, a name too long, a listing cut short, lack of memory. Message is the library's one line.
    /// </summary>
    public class QuorlcException : Exception
    {
        /// <summary>A failure with the library's status number and message, and no cause.</summary>
        /// <param name="status">The library's status number.</param>
        /// <param name="message">The library's message.</param>
        public QuorlcException(int status, string message) : this(status, message, Cause.None)
        {
        }

        /// <summary>A failure with the library's status number, message and cause.</summary>
        /// <param name="status">The library's status number.</param>
        /// <param name="message">The library's message.</param>
        /// <param name="cause">Why the call failed.</param>
        public QuorlcException(int status, string message, Cause cause) : base(message)
        {
            Status = status;
            Cause = cause;
        }

        /// <summary>The library's quorlc_status: 1 argument, 2 out of memory, 3 refused, 4 save, 5 listing, 6 internal.</summary>
        /// <value>A number from 1.</value>
        public int Status { get; }

        /// <summary>Why the call failed, as the library numbers it.</summary>
        /// <value><see cref="Quorlc.Cause.None"/> for an exception made without one.</value>
        public Cause Cause { get; }

        /// <summary>The cause's stable name for programs ("QUORLC_UNKNOWN_ROLE"), as every binding gives it.</summary>
        /// <value>The library's code of <see cref="Cause"/>; "" for none.</value>
        /// <exception cref="DllNotFoundException">The library could not be loaded.</exception>
        public string Code => Failure.CodeOf(Cause);
    }
}
