/*
 * Turns a message number into a shown dialog. The number is looked up in a fixed catalogue. The
 * entry's segments are joined into the message text, with the caller's complement and the current
 * user name put in their places. The entry's kind picks the dialog type, the buttons and the
 * default button. ExibeMensagem shows the request through MessageDlg and returns the modal result
 * of the button that closed it, or 0 for a number not in the catalogue. When showing throws, the
 * composed text is written to standard error first and the exception then goes on to the caller.
 * Apart from the user name, everything a message needs is fixed at compile time.
 */
#include "support/Mensagens.h"

#include "platform/gui/MessageDialog.h"
#include "support/Funcoes.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <optional>

namespace {

// There are two confirmation kinds because they differ only in their default button; both offer
// Yes and No.
enum class Kind { Information, Error, Confirmation, ConfirmationNoDefault };

// There is one row per kind; requestFor finds a row by its kind field.
struct KindLook {
    Kind kind;
    TMsgDlgType type;
    // The backing array of an initializer_list in a constant aggregate at namespace scope lives as
    // long as that aggregate, so the rows stay valid for the whole run.
    std::initializer_list<TMsgDlgBtn> buttons;
    // Empty means MessageDlg's own rule applies: OK where offered, else Yes. Confirmation
    // therefore defaults to Yes. ConfirmationNoDefault names No, so Enter there answers No and
    // DefaultResult gives 7.
    std::optional<TMsgDlgBtn> defaultButton;
};

using enum TMsgDlgType;
using enum TMsgDlgBtn;

// Only the one kind names its default button; the others take the dialog's own.
constexpr KindLook KindLooks[] = {
    {Kind::Information, mtInformation, {mbOK}, std::nullopt},
    {Kind::Error, mtError, {mbOK}, std::nullopt},
    {Kind::Confirmation, mtConfirmation, {mbYes, mbNo}, std::nullopt},
    {Kind::ConfirmationNoDefault, mtConfirmation, {mbYes, mbNo}, mbNo},
};

// A piece of a message: fixed catalogue text, the caller's text or the user name.
struct Segment {
    // Fixed carries its own text. Caller and UserName carry none and are filled in by compose at
    // each call.
    enum class Source { Fixed, Caller, UserName };
    Source source;
    // Only Fixed segments set this; compose reads it only in the Fixed case, so the null default
    // of the other two is never read.
    const char16_t *text = nullptr;

    // The constructor is implicit so that the named constants below can be built from a Source
    // alone.
    constexpr Segment(Source source) : source(source) {}
    // This constructor is also implicit, so an entry's braced list can mix UTF-16 literals and the
    // placeholder constants freely.
    constexpr Segment(const char16_t *text) : source(Source::Fixed), text(text) {}
};

// Stands for the caller's pComplemento. Most entries end with it; 247, 248 and 427 put it first,
// and 333 puts it between fixed texts.
constexpr Segment Complemento{Segment::Source::Caller};
// Replaced by Nome_Usuario as it is when the message is composed, not when the catalogue is built.
constexpr Segment NomeUsuario{Segment::Source::UserName};

// Entries 227 to 230 consist of the complement alone, so there the caller supplies the whole text
// and chooses only the kind through the number.
struct Entry {
    uint16_t numero;
    // The kind alone decides the dialog type and buttons; an entry cannot name its own buttons.
    Kind kind;
    // The segments are joined in this order with nothing added between them; every line break
    // comes from a fixed text.
    std::initializer_list<Segment> segments;
};

using enum Kind;

// In number order; 412 has no entry.
// clang-format off
constexpr Entry Catalogo[] = {
    {227, Information, {Complemento}},
    {228, Error, {Complemento}},
    {229, Confirmation, {Complemento}},
    {230, ConfirmationNoDefault, {Complemento}},
    {231, Information, {u"Não existe relatório disponível!\r\n", Complemento}},
    {232, Information, {u"CEP inválido para este estado!\r\n", Complemento}},
    {233, Information, {u"O limite de 3 tentativas de acesso ao sistema foi atingido.\r\n\r\nPor medida de segurança este usuário será bloqueado!\r\n", Complemento}},
    {234, Information, {u"Este campo deve conter um valor válido!\r\n", Complemento}},
    {235, Information, {u"Registro já cadastrado!\r\n", Complemento}},
    {236, Confirmation, {u"Registro não cadastrado!\r\n\r\nDeseja cadastrar?\r\n", Complemento}},
    {237, Information, {u"Registro não encontrado!\r\n", Complemento}},
    {238, Confirmation, {u"Salvar?\r\n", Complemento}},
    {239, Information, {u"Registro está sendo utilizado.\r\n", Complemento}},
    {240, Confirmation, {u"Excluir?\r\n", Complemento}},
    {241, Information, {u"Não é permitido Incluir/Alterar/Excluir\r\n\r\nCaso seja necessário,\r\nentre em contato com a Celvoro\r\n", Complemento}},
    {242, Information, {u"Intervalo inicial maior que o intervalo final!\r\n", Complemento}},
    {243, Information, {u"Número de dígitos insuficiente!\r\n", Complemento}},
    {244, Information, {u"Etiqueta teve uma entrada!\r\n", Complemento}},
    {245, Information, {u"Data de emissão maior que a data da entrada!\r\n", Complemento}},
    {246, Information, {u"Existe um registro posterior a este!\r\n", Complemento}},
    {247, Information, {Complemento, u"\r\n", u"\r\n", u"constante na Etiqueta é", u"\r\n", u"diferente do que foi informado!"}},
    {248, Information, {Complemento, u"\r\n", u"\r\n", u"constante no Romaneio é", u"\r\n", u"diferente do que foi informado!"}},
    {249, Information, {u"Operação realizada com sucesso!\r\n", Complemento}},
    {250, Information, {u"Etiqueta teve transferência!\r\n", Complemento}},
    {251, Information, {u"Escolha uma das opções!\r\n", Complemento}},
    {252, Information, {u"Quantidade digitada deve ser \r\nmaior ou igual a quantidade lida!\r\n", Complemento}},
    {253, Information, {u"Não foi possível realizar esta operação!\r\n", Complemento}},
    {254, Information, {u"Origem e destino são iguais!\r\n", Complemento}},
    {255, Information, {u"Exclua primeiro os itens!\r\n", Complemento}},
    {256, Information, {u"Valor mínimo maior ou igual ao valor máximo.\r\n", Complemento}},
    {257, Information, {u"Não foi possível excluir os registros deste intervalo!\r\n", Complemento}},
    {258, Information, {u"Foram lidas todas as etiquetas referente a esta Nota!\r\n", Complemento}},
    {259, Information, {u"Este código foi usado por outro usuário!\r\n", Complemento}},
    {260, Information, {u"Registro está sendo utilizado por outro usuário!\r\n", Complemento}},
    {261, Information, {u"Data de entrada da nota está fora do período de colheita da variedade!\r\n", Complemento}},
    {262, Confirmation, {u"Já existe um Pomar cadastrado com esta documentação.\r\n\r\nMesmo assim, deseja salvar?\r\n", Complemento}},
    {263, Information, {u"\r\n", Complemento}},
    {264, Information, {u"Diferença entre versões.\r\n", Complemento}},
    {265, Information, {u"Registro não cadastrado!\r\n", Complemento}},
    {266, Information, {u"Etiqueta pertence a uma estrutura inativa!\r\n", Complemento}},
    {267, Information, {u"Sem saldo!\r\n", Complemento}},
    {268, Information, {u"Quantidade maior que o saldo disponível!\r\n", Complemento}},
    {269, Information, {u"Não é possível fazer romaneio \"comprado\" para um pomar \"próprio\"\r\n", Complemento}},
    {270, Information, {u"Falha na leitura!\r\n", Complemento}},
    {271, Information, {u"Exclua primeiro a baixa dos itens!\r\n", Complemento}},
    {272, Information, {u"Ano de início da colheita é menor que o ano informado!\r\n", Complemento}},
    {273, Information, {u"\r\n", Complemento}},
    {274, Information, {u"Ano da estrutura é menor que o ano de plantio!\r\n", Complemento}},
    {275, Information, {u"Data informada não pode ser maior que a data atual\r\n", Complemento}},
    {276, Information, {u"Arquivo não encontrado!\r\n", Complemento}},
    {277, Information, {u"Remoção da senha realizada!\r\n\r\nSerá solicitada a inclusão de uma nova senha\r\nno próximo acesso ao sistema!\r\n", Complemento}},
    {278, Confirmation, {u"Gerar?\r\n", Complemento}},
    {279, Confirmation, {u"Imprimir?\r\n", Complemento}},
    {280, Confirmation, {u"Simular?\r\n", Complemento}},
    {281, Information, {u"ICMS = Contribuinte exige uma Inscrição Estadual\r\n", Complemento}},
    {282, Information, {u"Inscrição Estadual inválida para este estado!\r\n", Complemento}},
    {283, Information, {u"Registro foi excluído por outro usuário!\r\n", Complemento}},
    {284, Information, {u"Registro inativo!\r\n", Complemento}},
    {285, Information, {u"Produto deve ser de origem nacional!\r\n", Complemento}},
    {286, Information, {u"Etiqueta teve saída!\r\n", Complemento}},
    {287, Information, {u"Não existe baixa \r\n", Complemento}},
    {288, Information, {NomeUsuario, u", ATENÇÃO: ", u"\r\n", Complemento}},
    {289, Information, {u"\r\n", Complemento}},
    {290, Information, {u"\r\n", Complemento}},
    {291, Information, {u"Etiqueta não teve entrada!\r\n", Complemento}},
    {292, Information, {u"\r\n", Complemento}},
    {293, Information, {u"Romaneio teve transferência!\r\n", Complemento}},
    {294, Information, {u"Romaneio teve saída!\r\n", Complemento}},
    {295, Information, {NomeUsuario, u", você não tem permissão para selecionar esse relatório.", u"\r\n", u"\r\n", u"Favor entrar em contato como o Administrador do Sistema.", u"\r\n", Complemento}},
    {296, Information, {u"Pedido sem fatura!\r\n", Complemento}},
    {297, Information, {u"\r\n", Complemento}},
    {298, Information, {u"\r\n", Complemento}},
    {299, Information, {u"\r\n", Complemento}},
    {300, Information, {u"Logotipo não foi encontrado!\r\n", Complemento}},
    {301, Information, {u"\r\n", Complemento}},
    {302, Information, {u"\r\n", Complemento}},
    {303, Information, {u"\r\n", Complemento}},
    {304, Information, {u"Soma do percentual é inferior a 100%\r\n", Complemento}},
    {305, Information, {u"Soma do percentual é superior a 100%\r\n", Complemento}},
    {306, Information, {u"Produto não consta no pedido!\r\n", Complemento}},
    {307, Confirmation, {u"Sem tabela de ICMS!\r\n\r\nDeseja cadastrar?\r\n", Complemento}},
    {308, Information, {u"Pedido contém itens não baixados!\r\n", Complemento}},
    {309, Information, {u"Pedido deve ser do tipo = ", Complemento}},
    {310, Information, {u"Limite máximo de ítens foi atingido!\r\n", Complemento}},
    {311, Information, {u"Variedade constante na estrutura é diferente da variedade informada no produto!\r\n", Complemento}},
    {312, Information, {u"Origem do fornecedor é diferente da origem do produto informado!\r\n", Complemento}},
    {313, Information, {u"Classificação inválida!\r\n", Complemento}},
    {314, Information, {u"Existe uma transferência anterior a data informada!\r\n", Complemento}},
    {315, Information, {u"Existe uma baixa anterior a data informada!\r\n", Complemento}},
    {316, Information, {u"Existe uma venda anterior a data informada!\r\n", Complemento}},
    {317, Information, {u"Quantidade digitada deve ser maior ou igual as saídas já efetuadas para este romaneio!\r\n", Complemento}},
    {318, Information, {u"Quantidade insuficiente!\r\n", Complemento}},
    {319, Information, {u"Este produto está configurado\r\npara não imprimir selo!\r\n", Complemento}},
    {320, Information, {u"Digite uma categoria com hierarquia superior a do romaneio utilizado!\r\n", Complemento}},
    {321, Information, {u"Digite uma categoria diferente\r\nda categoria do produto analisado!\r\n", Complemento}},
    {322, Information, {u"\r\n", Complemento}},
    {323, Confirmation, {u"Exportar?\r\n", Complemento}},
    {324, Information, {u"Não foi possível baixar este ítem!\r\n", Complemento}},
    {325, Information, {u"A soma da quantidade digitada\r\ndeve ser igual ao total da ", Complemento}},
    {326, Information, {u"Não há registros para exportar!\r\n", Complemento}},
    {327, Information, {u"A soma dos desvios/inconformidades\r\nnão poderá ser maior que o número de frutas\r\n", Complemento}},
    {328, Confirmation, {u"Ao devolver/anular/excluir a nota, será excluída a Fatura.\r\n\r\nConfirma a operação?\r\n", Complemento}},
    {329, Information, {u"Operação incompleta!\r\n", Complemento}},
    {330, Information, {u"Valor informado difere da tabela!\r\n", Complemento}},
    {331, Information, {u"Não é um cliente!\r\n", Complemento}},
    {332, Information, {u"A quantidade digitada deve ser menor ou igual\r\n", Complemento}},
    {333, Confirmation, {u"Valor digitado fora do intervalo permitido!\r\n\r\n", Complemento, u"\r\n", u"\r\n", u"Permanece o valor digitado?"}},
    {334, Information, {u"Adicione pelo menos um CFOP para esta natureza!\r\n", Complemento}},
    {335, Information, {u"Pedido sem produto!\r\n", Complemento}},
    {336, Information, {u"Pedido sem volumes!\r\n", Complemento}},
    {337, Confirmation, {u"Excluir todas as etiquetas geradas!\r\n", Complemento}},
    {338, Information, {u"Data da análise deve estar entre:\r\n", Complemento}},
    {339, Information, {u"Adicione pelo menos um imposto para este pedido!\r\n", Complemento}},
    {340, Information, {u"Data em branco = ", Complemento}},
    {341, Information, {u"Data inicial maior que data ", Complemento}},
    {342, Information, {u"Data final maior que data ", Complemento}},
    {343, Information, {u"Data MCP maior que data ", Complemento}},
    {344, Information, {u"Data Nitrogênio maior que data ", Complemento}},
    {345, Information, {u"Data AC maior que data ", Complemento}},
    {346, Confirmation, {u"Crédito menor que o valor utilizado.\r\nProsseguir?\r\n", Complemento}},
    {347, Information, {u"Data de abertura menor que a data de ítens já digitados!\r\n", Complemento}},
    {348, Information, {u"Peso deve ser menor/igual ao peso da data anterior!\r\n", Complemento}},
    {349, Information, {u"Peso deve ser maior/igual ao peso da data posterior!\r\n", Complemento}},
    {350, Information, {u"Tipo constante em cliente/fornecedor é diferente do informado!\r\n", Complemento}},
    {351, Information, {u"Data de emissão é menor que a data do pedido!\r\n", Complemento}},
    {352, Information, {u"Data de emissão é maior que a data de entrega!\r\n", Complemento}},
    {353, Information, {u"Data da saída é menor que a data de emissão!\r\n", Complemento}},
    {354, Information, {u"Data da saída é maior que a data de entrega!\r\n", Complemento}},
    {355, Information, {u"Produto deve ser do tipo:\r\n", Complemento}},
    {356, Information, {u"\r\n", Complemento}},
    {357, Information, {u"Não teve entrada!\r\n", Complemento}},
    {358, Information, {u"Não teve transferência!\r\n", Complemento}},
    {359, Information, {u"Não teve baixa!\r\n", Complemento}},
    {360, Information, {u"Não teve venda!\r\n", Complemento}},
    {361, Information, {u"Selecione uma cor!\r\n", Complemento}},
    {362, Information, {u"Operação não permitida!\r\n", Complemento}},
    {363, Information, {u"Estrutura da etiqueta não tem uma safra cadastrada no ano informado!\r\n", Complemento}},
    {364, Information, {u"Quantidade digitada é maior que\r\na quantidade máxima permitida!\r\n", Complemento}},
    {365, Information, {u"Capacidade máxima de estoque\r\ndesta Câmara foi atingida!\r\n", Complemento}},
    {366, Information, {u"Etiqueta com qualidade \"Indústria\"!\r\n", Complemento}},
    {367, Information, {u"Existe baixa de etiqueta com \"data/pomar/produto\" informado,\r\nportanto o tipo do romaneio deve ser \"classificado\".\r\n", Complemento}},
    {368, Information, {u"\r\n", Complemento}},
    {369, Information, {u"Valor digitado é menor que o valor\r\npermitido para esse produto!\r\n", Complemento}},
    {370, Information, {u"Não existe uma safra cadastrada no ano informado!\r\n", Complemento}},
    {371, Information, {u"Existe nota fiscal gerada com este pedido!\r\n", Complemento}},
    {372, Information, {u"Data da baixa é menor que a data de entrada!\r\n", Complemento}},
    {373, Information, {u"Selecione, pelo menos, um registro para imprimir!\r\n", Complemento}},
    {374, Information, {u"Quantidade digitada é maior que a quantidade de ", Complemento}},
    {375, Confirmation, {u"Pedido baixado!\r\nDeseja excluir a baixa?\r\n", Complemento}},
    {376, Information, {u"Nota Fiscal sem condição de pagamento!\r\n", Complemento}},
    {377, Confirmation, {u"CFOP sem tipo cadastrado!\r\n\r\nDeseja cadastrar?\r\n", Complemento}},
    {378, Information, {u"Não é permitido a escolha de um CFOP do tipo próprio em um pedido com FUNRURAL!\r\n", Complemento}},
    {379, Confirmation, {u"Não existe um \"Documento de Classificação\" ativo para esta Categoria!\r\nDeseja cadastrar?\r\n", Complemento}},
    {380, Information, {u"O pomar do Ticket que está sendo passado,\r\né diferente do pomar informado neste pedido!\r\n", Complemento}},
    {381, Confirmation, {u"Registro já cadastrado!\r\nContinuar?\r\n", Complemento}},
    {382, Information, {u"Existe \"Romaneio\" pertencente a este Certificado\r\ncom data fora do intervalo informado!\r\n", Complemento}},
    {383, Information, {u"Digite uma categoria com hierarquia inferior a da categoria principal!\r\n", Complemento}},
    {384, Information, {u"Não existe parâmetro de desvio para esta categoria!\r\n", Complemento}},
    {385, Information, {u"Estado não pertence a este país!\r\n", Complemento}},
    {386, Information, {u"Não existe um \"Certificado de Classificação\"\r\npara a Variedade/Categoria do Romaneio\r\n", Complemento}},
    {387, Information, {u"Não é um Fornecedor!\r\n", Complemento}},
    {388, Information, {u"Pedido sem nota fiscal!\r\n", Complemento}},
    {389, Information, {u"Perfil não está na câmara informada\r\n", Complemento}},
    {390, Information, {u"Acesso negado!\r\n", Complemento}},
    {391, Confirmation, {u"Quantidade insuficiente! Deseja encerrar operação?\r\n", Complemento}},
    {392, Information, {u"Quantidade digitada é menor que a quantidade de amostras!\r\n", Complemento}},
    {393, Information, {u"Registro deve ser do tipo:\r\n", Complemento}},
    {394, Information, {u"É obrigatório que o nome do produto\r\ncontenha o nome da variedade!\r\n", Complemento}},
    {395, Information, {u"Valor digitado é menor que o valor utilizado em uma classificação!\r\n", Complemento}},
    {396, Information, {u"Quantidade de dígitos deve ser maior ou igual a quantidade já existente!\r\n", Complemento}},
    {397, Information, {u"Data de transferência é menor que a data de entrada!\r\n", Complemento}},
    {398, Information, {u"Valor digitado fora do intervalo permitido!\r\n", Complemento}},
    {399, Information, {u"Quantidade atingiu o máximo permitido!\r\n", Complemento}},
    {400, Information, {u"ICMS = ISENTO\r\nnão é permitido para\r\nPessoa = Física\r\n", Complemento}},
    {401, Information, {u"Data de lançamento de desconto é menor que a data de emissão da nota fiscal!\r\n", Complemento}},
    {402, Information, {u"Valor do desconto maior que o valor da nota fiscal!\r\n", Complemento}},
    {403, Information, {u"Não existe parâmetro de peso para esta embalagem/calibre!\r\n", Complemento}},
    {404, Information, {u"\r\n", Complemento}},
    {405, Information, {u"Fruta da qualidade indústria não é armazenada em câmara!\r\n", Complemento}},
    {406, Information, {u"\r\n", Complemento}},
    {407, Information, {u"Registro incompleto!\r\n\r\nPara efetuar o próximo lançamento\r\neste deverá ser completado.\r\n", Complemento}},
    {408, Information, {u"\r\n", Complemento}},
    {409, Information, {u"\r\n", Complemento}},
    {410, Information, {u"Não é possível fazer romaneio\r\ncom um produto de origem \"NACIONAL\"\r\npara um pomar do \"EXTERIOR\"\r\n", Complemento}},
    {411, Information, {u"Não é possível fazer romaneio\r\ncom um produto de origem \"IMPORTADO\"\r\npara um pomar \"PRÓPRIO\"\r\n", Complemento}},
    {413, Information, {u"Dados excedem a quantidade de colunas disponíveis.\r\n\r\nUtilize alguns filtros para reduzir o relatório.\r\n", Complemento}},
    {414, Information, {u"Pasta não encontrada!\r\n", Complemento}},
    {415, Confirmation, {u"Já existe uma baixa deste número!\r\n\r\nDeseja atualizar a quantidade?\r\n", Complemento}},
    {416, Information, {u"Placa do veículo não pode ser igual à placa do reboque!\r\n", Complemento}},
    {417, Confirmation, {u"Registro incompleto!\r\n\r\nDeseja alterar?\r\n", Complemento}},
    {418, Information, {u"ICMS = ISENTO\r\nnão é permitido para o Estado (UF) do ", Complemento}},
    {419, Information, {u"Número de caracteres insuficiente!\r\n", Complemento}},
    {420, Confirmation, {u"Atualizar?\r\n", Complemento}},
    {421, Information, {u"Tipo do pedido informado difere do tipo em processamento!\r\n", Complemento}},
    {422, Information, {u"CFOP não permitido para esta UF. Verifique se o fornecedor é de Dentro/Fora do Estado ou Fora do País!\r\n", Complemento}},
    {423, Information, {u"Problema de conexão com a balança!\r\n\r\nPor favor, verifique antes de continuar.\r\n", Complemento}},
    {424, Information, {u"ALERTA DE ESTOQUE!\r\n\r\nPor favor, verifique no relatório de estoque do almoxarifado que há itens abaixo do ponto de reposição.\r\n", Complemento}},
    {425, Information, {u"\r\n", Complemento}},
    {426, Information, {u"Ops! Parece que algumas operações não foram encerradas!\r\n\r\nPor favor, verifique as instruções abaixo.\r\n", Complemento}},
    {427, Information, {Complemento, u"\r\n", u"\r\n", u"Reduza o período ou altere alguns filtros."}},
    {428, Information, {u"\r\n", Complemento}},
    {429, Information, {u"O valor digitado deve estar entre ", Complemento}},
    {430, Information, {u"Hora inicial maior que hora final.", Complemento}},
    {431, Information, {u"Não existe o parâmetro informado!\r\n", Complemento}},
    {432, Information, {u"Pedido referenciado!", Complemento}},
    {433, Confirmation, {u"Confirmar?\r\n", Complemento}},
    {434, Information, {u"Produto não controla estoque!\r\n", Complemento}},
    {435, Information, {u"ICMS = Não Contribuinte\r\nnão é permitido para\r\nPessoa = Jurídica\r\n", Complemento}},
    {436, Information, {u"Preencha a Data Final no cadastro de Câmara (Anos)\r\npara poder digitar a Análise/Peso\r\n", Complemento}},
    {437, Information, {u"Local informado é diferente do local\r\nautorizado para este usuário.\r\nVerifique com o Administrador suas permissões!\r\n", Complemento}},
    {438, Information, {u"É obrigatório que o código de integração\r\ncontenha o código do produto!\r\n", Complemento}},
    {439, Confirmation, {u"\r\n", Complemento}},
    {440, Confirmation, {u"Deseja excluir este item de todas\r\nas outras variedades deste sequencial?\r\n", Complemento}},
    {441, Confirmation, {u"O produto será excluído conforme filtro selecionado,\r\nindependente da quantidade informada.\r\n", Complemento}},
    {442, Information, {u"Fechamento desatualizado.\r\n", Complemento}},
    {443, Confirmation, {u"Fechar a tela?\r\n", Complemento}},
    {444, Information, {u"Não existe ano cadastrado para este pomar/quadra\r\n", Complemento}},
    {445, Information, {u"Não existe estrutura!\r\n", Complemento}},
    {446, Information, {u"\r\n", Complemento}},
    {447, Confirmation, {u"DOCUMENTO DE CLASSIFICAÇÃO\r\n\r\nNão existe nenhum para o produto do Romaneio informado.\r\n", Complemento}},
    {448, Confirmation, {u"CONTROLE DE QUALIDADE DE CLASSIFICAÇÃO\r\n\r\nNão existe nenhum para o produto do Romaneio informado.\r\n", Complemento}},
    {449, Information, {u"ALERTA DE PAGAMENTOS/RECEBIMENTOS!\r\n\r\nPor favor, verifique no relatório de pagamentos/recebimentos que há parcelas em aberto.\r\n", Complemento}},
    {450, Information, {u"ALERTA DE PEDIDOS EM ABERTO!\r\n\r\nPor favor, verifique no relatório de pedidos que há pedidos em aberto ou fechados e não quitados.\r\n", Complemento}},
};
// clang-format on

QString compose(const Entry &entry, const QString &pComplemento) {
    // Example: for 288, with user name U and complement C, the result is U, the fixed warning
    // text, CR LF, then C.
    QString message;
    for (const Segment &segment : entry.segments) {
        switch (segment.source) {
        case Segment::Source::Fixed:
            // The QStringView is built from a null-terminated char16_t literal, so its length runs
            // up to the terminator.
            message += QStringView(segment.text);
            break;
        case Segment::Source::Caller:
            // The complement is inserted as given. The dialog shows plain text, so any markup in
            // it appears as typed, and an empty complement adds nothing.
            message += pComplemento;
            break;
        case Segment::Source::UserName:
            // The global is read at each call, so a change of the user name shows in the next
            // message.
            message += Nome_Usuario;
            break;
        }
    }
    return message;
}

DialogRequest requestFor(const Entry &entry, const QString &pComplemento) {
    // The result is dereferenced unchecked, so each Kind needs a row in KindLooks; all four have
    // one.
    const KindLook &look = *std::ranges::find(KindLooks, entry.kind, &KindLook::kind);
    // Building the QList copies the buttons, so the request owns its own list and the constant
    // table is only read.
    return {compose(entry, pComplemento), look.type, QList<TMsgDlgBtn>(look.buttons),
            look.defaultButton};
}

// Where no box can show a message (no memory left for one), its text still
// reaches the one who ran the tool. The text is already there; when even its
// conversion fails, nothing more can be done.
void EscreveNoErroPadrao(const QString &texto) noexcept {
    // The function is noexcept and is called inside ExibeMensagem's catch block. Any throw from
    // the conversion or the writes must stop at the catch-all here; letting it out of a noexcept
    // function would call std::terminate.
    try {
        const QByteArray utf8 = texto.toUtf8();
        // The bytes are written as UTF-8, unchanged, with one newline after each message to keep
        // successive texts apart.
        std::fwrite(utf8.constData(), 1, size_t(utf8.size()), stderr);
        std::fputc('\n', stderr);
    } catch (...) {
    }
}

} // namespace

uint16_t ExibeMensagem(uint16_t pNumero, const QString &pComplemento) {
    // This is a linear search by number that takes the first matching row.
    const auto entry = std::ranges::find(Catalogo, pNumero, &Entry::numero);
    // A number with no row, such as 412 or any below 227, returns 0 and shows nothing; 0 is also
    // mrNone.
    if (entry == std::ranges::end(Catalogo))
        return 0;
    // The request is built before the try, so its text still exists when the catch block writes it
    // out.
    const DialogRequest request = requestFor(*entry, pComplemento);
    try {
        // The real box returns 1 for OK, 6 for Yes, 7 for No, or 0 when no offered button closed
        // it. Example: pressing No on entry 230 returns 7.
        return static_cast<uint16_t>(MessageDlg(request));
    } catch (...) {
        EscreveNoErroPadrao(request.text);
        // The same exception is rethrown, so the caller still sees the failure after the text has
        // gone to standard error.
        throw;
    }
}
