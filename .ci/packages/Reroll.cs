// Opens a script, gives it the role of the AI harvester and saves it under
// another name, through the Quorlc assembly beside this program.
// Usage: Reroll.exe SCRIPT SAVED
using Quorlc;

internal static class Reroll
{
    private static void Main(string[] arguments)
    {
        using (Script script = Script.Open(arguments[0]))
        {
            script.SetRole("AI harvester");
            script.Save(arguments[1]);
        }
        System.Console.WriteLine("  library " + Script.LibraryVersion);
    }
}
