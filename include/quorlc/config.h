#pragma once

// QUORLC_LIFETIMEBOUND marks a member function whose result (a reference, a
// view or an iterator) points into its object, so that clang warns
// (-Wdangling) where the result outlives the object, as in
// `std::string_view code = CompiledScript(path).code();`. It follows the
// parameter list and its qualifiers. Empty where the attribute is unknown.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::lifetimebound)
#define QUORLC_LIFETIMEBOUND [[clang::lifetimebound]]
#endif
#endif
#ifndef QUORLC_LIFETIMEBOUND
#define QUORLC_LIFETIMEBOUND
#endif
