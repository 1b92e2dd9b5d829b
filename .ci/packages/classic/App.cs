// The classic project's program. With SCRIPT SAVED it opens the script,
// gives it the role of the AI harvester and saves it under the other name.
// With --missing PATH it opens a file that does not exist, which must throw
// the FileNotFoundException that File.Open would, naming the path.
// With --without-library, run where no quorlc library can load, it checks
// that the first call and a later one each throw a DllNotFoundException
// that a plain catch of that type catches; exits 1 otherwise.
using System;
using System.IO;
using Quorlc;

internal static class App
{
    private static int Main(string[] arguments)
    {
        if (arguments[0] == "--missing")
        {
            try
            {
                Script.Open(arguments[1]).Dispose();
            }
            catch (FileNotFoundException error) when (error.FileName == arguments[1])
            {
                Console.WriteLine("  FileNotFoundException: " + error.Message);
                return 0;
            }
            return 1;
        }
        if (arguments[0] != "--without-library")
        {
            using (Script script = Script.Open(arguments[0]))
            {
                script.SetRole("AI harvester");
                script.Save(arguments[1]);
            }
            Console.WriteLine("  library " + Script.LibraryVersion);
            return 0;
        }
        int caught = 0;
        foreach (string call in new[] { "first", "later" })
        {
            try
            {
                Console.WriteLine("  " + call + " call: library " + Script.LibraryVersion + " loaded; is one installed on the system?");
            }
            catch (DllNotFoundException error)
            {
                ++caught;
                Console.WriteLine("  " + call + " call: DllNotFoundException: " + error.Message);
            }
        }
        return caught == 2 ? 0 : 1;
    }
}
