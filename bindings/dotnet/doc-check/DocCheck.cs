// Checks the documentation that mcs -doc wrote for an assembly beyond what
// mcs itself checks (under -warnaserror it already refuses a public member
// without a comment, a <param> naming no parameter, an incomplete set of
// <param>s and a cref that names nothing): every parameter has its <param>,
// even in a member that documents none; every method that returns a value
// has <returns>; every property has <value>; every public member of the
// types that call the library but Dispose has at least one <exception>. Prints one line
// per gap and exits 1 when there is one.
//
//     mono DocCheck.exe Quorlc.dll Quorlc.xml
using System;
using System.Collections.Generic;
using System.Linq;
using System.Reflection;
using System.Xml.Linq;

internal static class DocCheck
{
    // Every member of these but Dispose (which throws nothing, as .NET asks)
    // reaches the library or a disposed script, and says what it throws.
    private static readonly string[] kCallingTypes = { "Quorlc.Script" };

    private const BindingFlags kDeclared = BindingFlags.Public | BindingFlags.Instance | BindingFlags.Static | BindingFlags.DeclaredOnly;

    private static int Main(string[] args)
    {
        var assembly = Assembly.LoadFrom(args[0]);
        var docs = XDocument.Load(args[1]).Descendants("member").ToDictionary(member => (string)member.Attribute("name"));
        var gaps = new List<string>();
        foreach (var type in assembly.GetExportedTypes())
        {
            bool calls = kCallingTypes.Contains(type.FullName);
            foreach (var member in type.GetMembers(kDeclared))
            {
                string id = DocId(member);
                if (id == null) continue;
                if (!docs.TryGetValue(id, out XElement doc))
                {
                    gaps.Add(id + ": no documentation");
                    continue;
                }
                var method = member as MethodBase;
                if (method != null)
                {
                    var documented = doc.Elements("param").Select(param => (string)param.Attribute("name")).ToList();
                    foreach (var parameter in method.GetParameters().Where(p => !documented.Contains(p.Name)))
                        gaps.Add(id + ": no <param> for " + parameter.Name);
                    if (method is MethodInfo && ((MethodInfo)method).ReturnType != typeof(void) && doc.Element("returns") == null)
                        gaps.Add(id + ": no <returns>");
                }
                if (member is PropertyInfo && doc.Element("value") == null) gaps.Add(id + ": no <value>");
                if (calls && !(member is FieldInfo) && member.Name != "Dispose" && doc.Element("exception") == null) gaps.Add(id + ": no <exception>");
            }
        }
        gaps.ForEach(Console.WriteLine);
        return gaps.Count == 0 ? 0 : 1;
    }

    // The member's name in the documentation file, or null for one that has
    // none of its own (an accessor, an enum's value__).
    private static string DocId(MemberInfo member)
    {
        string owner = Name(member.DeclaringType);
        if (member is ConstructorInfo) return "M:" + owner + ".#ctor" + Parameters((MethodBase)member);
        var method = member as MethodInfo;
        if (method != null) return method.IsSpecialName ? null : "M:" + owner + "." + method.Name + Parameters(method);
        if (member is PropertyInfo) return "P:" + owner + "." + member.Name;
        var field = member as FieldInfo;
        if (field != null) return field.IsSpecialName ? null : "F:" + owner + "." + field.Name;
        if (member is EventInfo) return "E:" + owner + "." + member.Name;
        return null;
    }

    private static string Parameters(MethodBase method)
    {
        var parameters = method.GetParameters();
        return parameters.Length == 0 ? "" : "(" + string.Join(",", parameters.Select(p => Name(p.ParameterType))) + ")";
    }

    private static string Name(Type type)
    {
        if (type.IsByRef) return Name(type.GetElementType()) + "@";
        if (type.IsArray) return Name(type.GetElementType()) + "[]";
        if (type.IsGenericType)
        {
            string name = type.GetGenericTypeDefinition().FullName;
            return name.Substring(0, name.IndexOf('`')).Replace('+', '.') + "{" + string.Join(",", type.GetGenericArguments().Select(Name)) + "}";
        }
        return type.FullName.Replace('+', '.');
    }
}
