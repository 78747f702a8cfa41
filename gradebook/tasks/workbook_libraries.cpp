// The workbook module loaded at its first use (workbook_module.h), and the
// functions of libfreexl and libxlsxwriter the tasks call, each passed on to
// the library's own, found by its name in the module's libraries the first
// time it is called. Their declarations are the libraries' headers', so the
// compiler holds each to the library's signature; a task calling a function
// that is not here fails to link. The first call of each library (opening a
// file, a new workbook) fails as the library says a failure when the module
// cannot be loaded; the others run only after one of those succeeded.
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <freexl.h>
#include <xlsxwriter.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "gradebook/tasks/workbook_module.h"
#include "platform/frame/modules.h"

namespace gb::tasks {
namespace {

void* loaded_module() {
  static void* const module = [] {
    std::string reason;
    void* opened = platform::open_module(kWorkbookModule, reason);
    if (!opened) std::cerr << "gradebook: cannot load the workbooks' module: " << reason << "\n";
    return opened;
  }();
  return module;
}

// The library's function `name`, which an earlier call has shown to be there.
void* needed_symbol(const char* name) {
  void* symbol = workbook_symbol(name);
  if (!symbol) {
    std::cerr << "gradebook: the workbooks' module has no " << name << "\n";
    std::abort();
  }
  return symbol;
}

// Calls the library's function of the name of `Self` (this file's function
// of that name), found once.
template <auto Self, class... Args>
auto call(const char* name, Args... args) {
  static const auto function = reinterpret_cast<decltype(Self)>(needed_symbol(name));
  return function(args...);
}

// The same for a library's first call: `failure` when the module is missing.
template <auto Self, class Result, class... Args>
Result open(const char* name, Result failure, Args... args) {
  static const auto function = reinterpret_cast<decltype(Self)>(workbook_symbol(name));
  return function ? function(args...) : failure;
}

}  // namespace

void* workbook_symbol(const char* name) {
  void* module = loaded_module();
  return module ? ::dlsym(module, name) : nullptr;
}

}  // namespace gb::tasks

using gb::tasks::call;
using gb::tasks::open;

extern "C" {

int freexl_open(const char* path, const void** handle) {
  return open<&freexl_open>("freexl_open", int{FREEXL_FILE_NOT_FOUND}, path, handle);
}
int freexl_close(const void* handle) { return call<&freexl_close>("freexl_close", handle); }
int freexl_get_info(const void* handle, unsigned short what, unsigned int* info) {
  return call<&freexl_get_info>("freexl_get_info", handle, what, info);
}
int freexl_get_worksheet_name(const void* handle, unsigned short sheet, const char** name) {
  return call<&freexl_get_worksheet_name>("freexl_get_worksheet_name", handle, sheet, name);
}
int freexl_select_active_worksheet(const void* handle, unsigned short sheet) {
  return call<&freexl_select_active_worksheet>("freexl_select_active_worksheet", handle, sheet);
}
int freexl_worksheet_dimensions(const void* handle, unsigned int* rows, unsigned short* columns) {
  return call<&freexl_worksheet_dimensions>("freexl_worksheet_dimensions", handle, rows, columns);
}
int freexl_get_cell_value(const void* handle, unsigned int row, unsigned short column,
                          FreeXL_CellValue* value) {
  return call<&freexl_get_cell_value>("freexl_get_cell_value", handle, row, column, value);
}

lxw_workbook* workbook_new_opt(const char* file, lxw_workbook_options* options) {
  return open<&workbook_new_opt>("workbook_new_opt", static_cast<lxw_workbook*>(nullptr), file,
                                 options);
}
lxw_worksheet* workbook_add_worksheet(lxw_workbook* book, const char* name) {
  return call<&workbook_add_worksheet>("workbook_add_worksheet", book, name);
}
lxw_format* workbook_add_format(lxw_workbook* book) {
  return call<&workbook_add_format>("workbook_add_format", book);
}
lxw_error workbook_close(lxw_workbook* book) {
  return call<&workbook_close>("workbook_close", book);
}
void format_set_bold(lxw_format* format) { call<&format_set_bold>("format_set_bold", format); }
void format_set_num_format(lxw_format* format, const char* number_format) {
  call<&format_set_num_format>("format_set_num_format", format, number_format);
}
void worksheet_freeze_panes(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column) {
  call<&worksheet_freeze_panes>("worksheet_freeze_panes", sheet, row, column);
}
lxw_error worksheet_set_column(lxw_worksheet* sheet, lxw_col_t first, lxw_col_t last, double width,
                               lxw_format* format) {
  return call<&worksheet_set_column>("worksheet_set_column", sheet, first, last, width, format);
}
lxw_error worksheet_write_comment(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column,
                                  const char* text) {
  return call<&worksheet_write_comment>("worksheet_write_comment", sheet, row, column, text);
}
lxw_error worksheet_write_number(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column,
                                 double number, lxw_format* format) {
  return call<&worksheet_write_number>("worksheet_write_number", sheet, row, column, number,
                                       format);
}
lxw_error worksheet_write_string(lxw_worksheet* sheet, lxw_row_t row, lxw_col_t column,
                                 const char* text, lxw_format* format) {
  return call<&worksheet_write_string>("worksheet_write_string", sheet, row, column, text, format);
}
char* lxw_strerror(lxw_error error) { return call<&lxw_strerror>("lxw_strerror", error); }

}  // extern "C"
#endif
