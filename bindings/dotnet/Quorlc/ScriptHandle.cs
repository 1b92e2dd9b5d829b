using System;
using Microsoft.Win32.SafeHandles;

namespace Quorlc
{
    // A script handle of the library, closed exactly once, even when the
    // Script that holds it is never disposed.
    internal sealed class ScriptHandle : SafeHandleZeroOrMinusOneIsInvalid
    {
        private ScriptHandle() : base(true) { }

        protected override bool ReleaseHandle()
        {
            NativeMethods.quorlc_close(handle);
            return true;
        }
    }
}
