using System;

namespace Quorlc
{
    /// <summary>A failed call of the library: Message is its one line, Status its status number.</summary>
    public class QuorlcException : Exception
    {
        /// <summary>A failure with the library's status number and message.</summary>
        public QuorlcException(int status, string message) : base(message)
        {
            Status = status;
        }

        /// <summary>The library's quorlc_status: 1 argument, 2 out of memory, 3 refused, 4 save, 5 listing, 6 internal.</summary>
        public int Status { get; }
    }
}
