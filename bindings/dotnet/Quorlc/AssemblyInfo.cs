using System.Reflection;

// The library's version; the tests check that the two agree.
[assembly: AssemblyTitle("Quorlc")]
[assembly: AssemblyDescription("Compiled QuorlC scripts through the quorlc shared library")]
[assembly: AssemblyVersion("1.1.0")]
[assembly: AssemblyInformationalVersion("1.1.0")]
