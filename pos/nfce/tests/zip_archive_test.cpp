// pos/nfce/tests/zip_archive_test.cpp - the zip written entry by entry, read
// back by libzip.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <random>
#include <string>

#include "pos/nfce/tests/zip_entries.h"
#include "pos/nfce/zip_archive.h"
#include "test_support/file_io.h"
#include "test_support/temp_folder.h"

namespace pdv::teste {
namespace {

namespace fs = std::filesystem;
using orv::teste::GravarArquivo;
using orv::teste::LerArquivo;

using TEntradas = std::map<std::string, std::string>;

std::string Aleatorio(size_t tamanho) {
  std::mt19937 gerador(7);
  std::string r(tamanho, '\0');
  for (char& c : r) c = static_cast<char>(gerador());
  return r;
}

void Gravar(const std::string& arquivo, const TEntradas& entradas) {
  TGravadorZip zip(arquivo);
  for (const auto& [nome, bytes] : entradas) zip.Adicionar(nome, bytes);
  zip.Concluir();
}

// Every entry back byte for byte, whether deflate shrinks it or not, and
// beyond the 65,535 entries the zip's first directory counts.
TEST(GravadorZipTest, EntradasVoltamByteAByte) {
  std::string nota = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc>";
  for (int i = 0; i < 200; ++i) nota += "<det nItem=\"" + std::to_string(i) + "\"><prod>PRODUTO</prod></det>";
  nota += "</nfeProc>";
  TEntradas muitas;
  for (int i = 0; i < 70000; ++i) muitas["n/" + std::to_string(i) + ".xml"] = std::to_string(i);
  struct TCaso {
    const char* nome;
    TEntradas entradas;
  };
  const TCaso casos[] = {
      {"nota, vazia, aleatória",
       {{"35240111222333000181650010000000011000000019-nfe.xml", nota}, {"vazio.xml", ""},
        {"aleatorio.bin", Aleatorio(5000)}, {"ação.xml", "á"}}},
      {"pastas", {{"202401/", ""}, {"202401/a-nfe.xml", nota}, {"202402/", ""}, {"202402/b-nfe.xml", "b"}}},
      {"nenhuma", {}},
      {"mais de 65535", muitas},
  };
  const orv::teste::TPastaTemporaria pasta;
  for (const TCaso& c : casos) {
    SCOPED_TRACE(c.nome);
    const std::string arquivo = pasta / (std::string(c.nome) + ".zip");
    Gravar(arquivo, c.entradas);
    EXPECT_TRUE(EntradasDoZip(LerArquivo(arquivo)) == c.entradas);
    EXPECT_FALSE(fs::exists(arquivo + ".parcial"));
  }
}

// The final name goes only to a whole archive: one cut short leaves no
// file, an earlier archive of that name stays as it was, and what a stopped
// run left under the temporary name never reaches the next archive.
TEST(GravadorZipTest, SoOArquivoCompletoTemONome) {
  const orv::teste::TPastaTemporaria pasta;
  const std::string arquivo = pasta / "mes.zip";
  {
    TGravadorZip zip(arquivo);
    zip.Adicionar("a.xml", "a");
  }
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_FALSE(fs::exists(arquivo + ".parcial"));

  Gravar(arquivo, {{"anterior.xml", "anterior"}});
  {
    TGravadorZip zip(arquivo);
    zip.Adicionar("a.xml", "a");
  }
  EXPECT_TRUE(EntradasDoZip(LerArquivo(arquivo)) == (TEntradas{{"anterior.xml", "anterior"}}));

  GravarArquivo(arquivo + ".parcial", std::string(100000, 'x'));
  Gravar(arquivo, {{"novo.xml", "novo"}});
  EXPECT_TRUE(EntradasDoZip(LerArquivo(arquivo)) == (TEntradas{{"novo.xml", "novo"}}));
}

// A disk that fills up while the archive is written (/dev/full answers
// every write so) raises with the system's cause and leaves nothing behind.
TEST(GravadorZipTest, DiscoCheioDizACausaENaoDeixaArquivo) {
  const orv::teste::TPastaTemporaria pasta;
  const std::string arquivo = pasta / "mes.zip";
  fs::create_symlink("/dev/full", arquivo + ".parcial");
  try {
    TGravadorZip zip(arquivo);
    for (int i = 0; i < 100; ++i) zip.Adicionar(std::to_string(i) + ".bin", Aleatorio(10000));
    zip.Concluir();
    ADD_FAILURE() << "gravou num disco cheio";
  } catch (const EZipNaoGravado& e) {
    EXPECT_EQ(e.Erro, ENOSPC);
    EXPECT_THAT(e.what(), testing::StartsWith("Não foi possível gravar o arquivo " + arquivo + ": "));
  }
  EXPECT_FALSE(fs::exists(arquivo));
  EXPECT_FALSE(fs::is_symlink(arquivo + ".parcial"));
}

}  // namespace
}  // namespace pdv::teste
