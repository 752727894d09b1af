#pragma once
// The 231 tables that the schema must hold, each with the category that
// decides whether the emptying clears it.

#include <array>
#include <string_view>

namespace basedata {

enum class Categoria { Basico = 165, Movimento = 166, Mantida = 167 };

struct Tabela_Lista {
    std::string_view nome;
    Categoria categoria;
};

inline constexpr int Total_Tabelas = 231;

extern const std::array<Tabela_Lista, Total_Tabelas> Lista_Tabelas;

// The entry whose name equals `nome` exactly (case and blanks count), or null.
const Tabela_Lista *Procura_Tabela(std::string_view nome);

} // namespace basedata
